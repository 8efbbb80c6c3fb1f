/*
 * Turns an xwd dump held in memory into rows of red, green and blue bytes, top row first.
 * DecodeXwd reads the header into an array of 32-bit numbers and takes from it the pixel format,
 * the sizes, the byte order and the channel masks. It checks them against the length of the dump,
 * then builds each pixel from its bytes and has Channel cut the three colours out of it. A refused
 * dump leaves its reason in the error string.
 */
#include "display/xwd_image.h"

#include <array>
#include <bit>

namespace win16 {
namespace {

// The header's fields, each a 32-bit number with the most significant byte first.
enum XwdField {
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kColorCount,
  // 25 numbers make a header of 100 bytes; the last five are read into the array but not used.
  kFieldCount = 25,
};

constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::uint32_t kMostSignificantFirst = 1;
constexpr std::size_t kColorEntrySize = 12;

// The caller makes sure that four bytes follow the offset. The cast to unsigned char keeps a byte
// above 0x7F from spreading its sign over the higher bits.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A channel's value scaled to 0..255 from where its mask puts it.
BYTE Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  // With mask 0xF800 the shift is 11 and the largest value 31, so a channel value of 16 becomes 16
  // * 255 / 31 = 131. A zero mask must not get here, as it would divide by zero.
  const int shift = std::countr_zero(mask);
  const std::uint32_t largest = mask >> shift;
  return static_cast<BYTE>(((pixel & mask) >> shift) * 255 / largest);
}

}  // namespace

std::optional<RgbImage> DecodeXwd(std::string_view dump, std::string& error) {
  if (dump.size() < kFieldCount * 4) {
    error = "the dump is too short for a header (" + std::to_string(dump.size()) + " bytes)";
    return std::nullopt;
  }
  std::array<std::uint32_t, kFieldCount> field{};
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = BigEndian(dump, i * 4);
  if (field[kPixmapFormat] != kZPixmap ||
      (field[kVisualClass] != kTrueColor && field[kVisualClass] != kDirectColor)) {
    error = "only colour pixmaps are read, not format " + std::to_string(field[kPixmapFormat]) +
            " of visual class " + std::to_string(field[kVisualClass]);
    return std::nullopt;
  }
  RgbImage image;
  image.width = static_cast<int>(field[kPixmapWidth]);
  image.height = static_cast<int>(field[kPixmapHeight]);
  // The colour table lies between header and pixels even when the colours come from masks, so its
  // entries have to be skipped.
  const std::size_t pixelsAt = field[kHeaderSize] + field[kColorCount] * kColorEntrySize;
  const std::size_t pitch = field[kBytesPerLine];
  if (dump.size() < pixelsAt + pitch * image.height) {
    error = "the dump ends before its pixels do";
    return std::nullopt;
  }
  // With windows of several visuals on the screen xwd packs pixels in three bytes.
  const std::size_t bytesPerPixel = field[kBitsPerPixel] / 8;
  if (bytesPerPixel < 2 || bytesPerPixel > 4 || pitch < bytesPerPixel * image.width) {
    error = "pixels of " + std::to_string(field[kBitsPerPixel]) + " bits are not read";
    return std::nullopt;
  }
  const bool mostSignificantFirst = field[kByteOrder] == kMostSignificantFirst;
  image.bytes.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::string_view row = dump.substr(pixelsAt + pitch * y, pitch);
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = 0;
      // The bytes 11 22 33 (hex) give 0x112233 with the most significant byte first, else
      // 0x332211.
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        const auto byte = static_cast<unsigned char>(row[x * bytesPerPixel + i]);
        pixel =
            mostSignificantFirst ? (pixel << 8) | byte : pixel | (std::uint32_t(byte) << (8 * i));
      }
      image.bytes.push_back(Channel(pixel, field[kRedMask]));
      image.bytes.push_back(Channel(pixel, field[kGreenMask]));
      image.bytes.push_back(Channel(pixel, field[kBlueMask]));
    }
  }
  return image;
}

}  // namespace win16
