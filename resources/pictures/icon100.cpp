#include "icon100.h"

#include <cmath>

#include "dib_header.h"
#include "little_endian.h"
#include "quantise.h"
#include "shading.h"

namespace {

// The frame's outer edge; everything outside it shows the screen through.
constexpr int kFrameLeft = 1, kFrameTop = 4, kFrameRight = 30, kFrameBottom = 27;
constexpr int kFrameWidth = 3;

// The little landscape inside the frame, in pixel units of the icon.
Rgb Landscape(Vec2 p) {
  Vec2 q{p.x - (kFrameLeft + kFrameWidth), p.y - (kFrameTop + kFrameWidth)};
  Rgb colour = Ramp({{0, Rgb255(52, 104, 206)}, {12, Rgb255(168, 208, 246)}}, q.y);
  colour = colour + Rgb255(255, 210, 120) * (0.5 * Glow(q, {17.5, 4.5}, 2.5));
  if (Length(q - Vec2{17.5, 4.5}) < 2.6) colour = Rgb255(255, 226, 96);
  double mountain = 4.5 + 0.9 * std::abs(q.x - 8.5);
  double far_hill = 8.5 + 0.5 * std::abs(q.x - 19);
  if (q.y > far_hill) colour = Rgb255(104, 128, 168);
  if (q.y > mountain) {
    bool lit = q.x < 8.5;
    colour = lit ? Rgb255(132, 132, 164) : Rgb255(92, 96, 132);
    if (q.y < mountain + 2.2 && q.y < 8.2)
      colour = lit ? Rgb255(250, 250, 255) : Rgb255(206, 214, 236);
  }
  double meadow = 13.2 - 1.6 * std::sin(q.x * 0.28 + 0.6);
  if (q.y > meadow)
    colour = Mix(Rgb255(120, 196, 72), Rgb255(44, 128, 44), Clamp01((q.y - meadow) / 3));
  return colour;
}

// A gilded moulding: an outline, a light bevel on the top and left, a darker one opposite.
Rgb Frame(int x, int y, int ring) {
  if (ring == 0) return Rgb255(84, 48, 16);
  int from_left = x - kFrameLeft, from_top = y - kFrameTop;
  int from_right = kFrameRight - x, from_bottom = kFrameBottom - y;
  bool lit = std::min(from_left, from_top) <= std::min(from_right, from_bottom);
  if (ring == 1) return lit ? Rgb255(248, 216, 120) : Rgb255(196, 140, 48);
  return lit ? Rgb255(214, 168, 64) : Rgb255(148, 96, 28);
}

Rgb SupersampledLandscape(int x, int y) {
  Rgb sum;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) sum = sum + Landscape({x + (i + 0.5) / 4, y + (j + 0.5) / 4});
  }
  return sum * (1.0 / 16);
}

}  // namespace

IconDrawing DrawIcon100() {
  Image image(kIconSize, kIconSize);
  IconDrawing icon;
  icon.opaque.resize(kIconSize * kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int ring = std::min({x - kFrameLeft, kFrameRight - x, y - kFrameTop, kFrameBottom - y});
      if (ring < 0) continue;
      icon.opaque[size_t(y * kIconSize + x)] = true;
      image.At(x, y) = ring < kFrameWidth ? Frame(x, y, ring) : SupersampledLandscape(x, y);
    }
  }
  icon.pixels = ToRgb8(image);
  return icon;
}

std::vector<uint8_t> EncodeIcon100() {
  IconDrawing icon = DrawIcon100();
  // Entry 0 stays black: transparent pixels hold it, so the screen shows through unchanged.
  constexpr Rgb8 kBlack{0, 0, 0};
  std::vector<Rgb8> colours = FitColours(ColourHistogram(icon.pixels), {&kBlack, 1}, 255);
  ColourTable table;
  table[0] = kBlack;
  std::copy(colours.begin(), colours.end(), table.begin() + 1);

  constexpr uint32_t kXorBytes = kIconSize * kIconSize;
  constexpr uint32_t kMaskRowBytes = 4;  // 32 bits, already a whole number of 32-bit words
  constexpr uint32_t kMaskBytes = kMaskRowBytes * kIconSize;
  constexpr uint32_t kImageBytes = kInfoHeaderBytes + kColourTableBytes + kXorBytes + kMaskBytes;
  constexpr uint32_t kDirectoryBytes = 6 + 16;

  std::vector<uint8_t> out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // an icon file
  PutU16(out, 1);  // one image
  PutU8(out, kIconSize);
  PutU8(out, kIconSize);
  PutU8(out, 0);  // 256 colours
  PutU8(out, 0);
  PutU16(out, 1);  // planes
  PutU16(out, 8);  // bits per pixel
  PutU32(out, kImageBytes);
  PutU32(out, kDirectoryBytes);
  // The image's height counts the colour bits and the mask together.
  PutDibHeader(out, kIconSize, 2 * kIconSize, kXorBytes + kMaskBytes, table);
  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSize; ++x) {
      size_t at = size_t(y * kIconSize + x);
      PutU8(out, icon.opaque[at] ? uint32_t(NearestEntry(table, icon.pixels[at])) : 0);
    }
  }
  for (int y = kIconSize - 1; y >= 0; --y) {
    uint32_t mask = 0;
    for (int x = 0; x < kIconSize; ++x) {
      if (!icon.opaque[size_t(y * kIconSize + x)]) mask |= 0x80000000u >> x;
    }
    // Leftmost pixel in the most significant bit of the first byte.
    for (int shift = 24; shift >= 0; shift -= 8) PutU8(out, mask >> shift & 0xFF);
  }
  return out;
}
