/*
 * Picks a decoder from the file's own bytes, never from its name, and holds the size arithmetic
 * and refusal texts for the decoders to share.
 */
#include "decode_photo.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const uint8_t> file, std::span<const uint8_t> magic, size_t at = 0) {
  return file.size() >= at + magic.size() &&
         std::memcmp(file.data() + at, magic.data(), magic.size()) == 0;
}

constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
constexpr uint8_t kWebp[] = {'W', 'E', 'B', 'P'};

}  // namespace

DecodeResult DecodePhoto(std::span<const uint8_t> file, const DecodeHint& hint,
                         const MemoryAdmission& admit) {
  if (StartsWith(file, kJpeg)) return DecodeJpeg(file, hint, admit);
  if (StartsWith(file, kPng)) return DecodePng(file, admit);
  // RIFF is a container for other formats too, so the tag at byte 8, after the four-byte length,
  // must also match.
  if (StartsWith(file, kRiff) && StartsWith(file, kWebp, 8)) return DecodeWebp(file, admit);
  return std::string("not a JPEG, PNG or WebP image");
}

std::size_t PictureMemory(std::size_t width, std::size_t height) {
  return 2 * width * height * 3 * sizeof(float);
}

std::string NeedsMore(const char* what, std::size_t needs, std::size_t limit) {
  // The need is rounded up and the limit down, so one byte over 512 MB reads as 513 MB, more than
  // 512 MB.
  constexpr std::size_t kMegabyte = std::size_t(1) << 20;
  return std::string(what) + " " + std::to_string((needs + kMegabyte - 1) / kMegabyte) +
         " MB, more than " + std::to_string(limit / kMegabyte) + " MB";
}

std::optional<std::string> TooLarge(int width, int height) {
  // Multiplied as double because 65535 × 65535 would overflow an int; 10000 × 5000 meets the limit
  // exactly and passes.
  if (double(width) * height <= kLargestPhotoPixels) return std::nullopt;
  return "too large: " + std::to_string(width) + " × " + std::to_string(height) + " pixels";
}
