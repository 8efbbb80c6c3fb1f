/*
 * Works out, apart from the slideshow itself, what the screen must show. A BMP file is read and
 * checked for size, its pixels are turned into top-down RGB through its colour table, and the
 * result is copied centred onto a black screen, clipped where the screen is smaller.
 * PickedPictures separately repeats the random sequence that chooses the pictures.
 */
#include "support/pictures.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace win16 {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The colour table follows a 14-byte file header and a 40-byte info header; its 256 entries of 4
// bytes end at 54 + 1024 = 1078, where the pixels begin.
constexpr std::size_t kTableOffset = 54;
constexpr std::size_t kBitsOffset = 1078;

std::array<RgbColor, 256> Table(const std::vector<BYTE>& file) {
  std::array<RgbColor, 256> table;
  for (int i = 0; i < 256; ++i) {
    const BYTE* quad = file.data() + kTableOffset + 4 * i;
    // A table entry is stored as blue, green, red and a spare byte, hence the reversed indexes.
    table[i] = RgbColor{quad[2], quad[1], quad[0]};
  }
  return table;
}

int Distance(RgbColor a, RgbColor b) {
  int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

RgbColor Nearest(RgbColor color, const std::array<RgbColor, 256>& table) {
  int best = 0;
  for (int i = 1; i < 256; ++i) {
    // The strict comparison keeps the lowest index when two entries are equally near.
    if (Distance(color, table[i]) < Distance(color, table[best])) best = i;
  }
  return table[best];
}

}  // namespace

std::vector<BYTE> ReadPictureFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), {});
  // The other functions index the bytes without further checks, so the size must be exactly 1078 +
  // 307200 = 308278. A file that cannot be opened reads as empty and is refused here too.
  if (bytes.size() != kBitsOffset + kWidth * kHeight) {
    throw std::runtime_error("not a 640 × 480 picture: " + path.string());
  }
  return bytes;
}

std::vector<BYTE> ReadPictureFile(int index) {
  return ReadPictureFile(std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "resources" / "pictures" /
                         ("picture" + std::to_string(200 + index) + ".bmp"));
}

RgbImage PictureImage(int index, PictureColors colors) {
  return PictureImage(ReadPictureFile(index), ReadPictureFile(0), colors);
}

RgbImage PictureImage(const std::vector<BYTE>& file, const std::vector<BYTE>& firstFile,
                      PictureColors colors) {
  std::array<RgbColor, 256> table = Table(file);
  if (colors == PictureColors::ThroughFirst) {
    std::array<RgbColor, 256> first = Table(firstFile);
    // Matching the table once, not the pixels, takes 256 searches for the whole picture.
    for (RgbColor& color : table) color = Nearest(color, first);
  }
  RgbImage image{kWidth, kHeight, std::vector<BYTE>(kWidth * kHeight * 3)};
  for (int y = 0; y < kHeight; ++y) {
    // Rows are stored bottom first: screen row 0 comes from stored row 479. At 640 bytes a row is
    // already a multiple of 4, so there is no padding to skip.
    const BYTE* row =
        file.data() + kBitsOffset + static_cast<std::size_t>(kHeight - 1 - y) * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      RgbColor color = table[row[x]];
      std::memcpy(image.bytes.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3, &color, 3);
    }
  }
  return image;
}

// The state wraps at 32 bits and bits 16 to 30 give the number. With seed 1 the state becomes
// 2745024, the number 41 and, of ten pictures, the pick 1. `count` must not be zero.
std::vector<int> PickedPictures(WORD seed, int draws, int count) {
  DWORD state = seed;
  std::vector<int> picks;
  for (int i = 0; i < draws; ++i) {
    state = state * 214013u + 2531011u;
    picks.push_back(static_cast<int>((state >> 16) & 0x7FFF) % count);
  }
  return picks;
}

RgbImage BlackScreen(int width, int height) {
  return RgbImage{width, height, std::vector<BYTE>(static_cast<std::size_t>(width) * height * 3)};
}

RgbImage ScreenShowing(int width, int height, int index, PictureColors colors) {
  return ScreenShowing(width, height, PictureImage(index, colors));
}

RgbImage ScreenShowing(int width, int height, const RgbImage& picture) {
  RgbImage screen = BlackScreen(width, height);
  // Each half is rounded down by itself: 800 wide gives 400 - 320 = 80, and 320 wide gives -160,
  // so the picture's first 160 columns are clipped below.
  int left = width / 2 - kWidth / 2;
  int top = height / 2 - kHeight / 2;
  for (int y = 0; y < kHeight; ++y) {
    int screenY = top + y;
    if (screenY < 0 || screenY >= height) continue;
    for (int x = 0; x < kWidth; ++x) {
      int screenX = left + x;
      if (screenX < 0 || screenX >= width) continue;
      std::memcpy(screen.bytes.data() + (static_cast<std::size_t>(screenY) * width + screenX) * 3,
                  picture.bytes.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3, 3);
    }
  }
  return screen;
}

}  // namespace win16
