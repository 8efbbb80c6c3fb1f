/*
 * Walks an icon file from its 6-byte header through its 16-byte directory entries to the images
 * they point at, and returns the text of the first fault found. Each length is checked before the
 * reads that depend on it, because Little has no bounds check of its own.
 */
#include "icon_check.h"

#include <algorithm>
#include <cstdint>

namespace rc {
namespace {

// The last byte is the highest: bytes 01 02 read with size 2 give 0x0201.
std::uint32_t Little(std::span<const unsigned char> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// An image is a BITMAPINFOHEADER (its size field 40) or a PNG file.
bool LooksLikeImage(std::span<const unsigned char> image) {
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
  if (image.size() >= 4 && std::equal(kPng, kPng + 4, image.begin())) return true;
  return image.size() >= 40 && Little(image, 0, 4) == 40;
}

}  // namespace

std::optional<std::string> IconProblem(std::span<const unsigned char> file) {
  if (file.size() < kHeaderSize || Little(file, 0, 2) != 0 || Little(file, 2, 2) != 1) {
    return "not an icon file (bad header)";
  }
  std::uint32_t count = Little(file, 4, 2);
  if (count == 0) return "the icon file holds no image";
  if (file.size() < kHeaderSize + count * kEntrySize) return "the image directory is cut short";
  bool has32 = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t entry = kHeaderSize + i * kEntrySize;
    // Held in 64 bits so that offset + size cannot wrap: 0xFFFFFFFF + 2 stays above the file's
    // size and is refused, where 32 bits would give 1.
    std::uint64_t size = Little(file, entry + 8, 4);
    std::uint64_t offset = Little(file, entry + 12, 4);
    if (size == 0 || offset + size > file.size()) {
      return "image " + std::to_string(i + 1) + " lies outside the file";
    }
    if (!LooksLikeImage(file.subspan(offset, size))) {
      return "image " + std::to_string(i + 1) + " is neither a bitmap nor a PNG image";
    }
    has32 = has32 || (file[entry] == 32 && file[entry + 1] == 32);
  }
  if (!has32) return "no 32x32 image";
  return std::nullopt;
}

}  // namespace rc
