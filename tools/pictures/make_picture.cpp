/*
 * Carries one photo from file bytes to an 8-bit picture; the problems it detects come back as text
 * in place of the result. Reading the file is a separate step from making the picture, which
 * decodes, turns, scales and converts in that order and takes its memory from a budget shared with
 * other workers.
 */
#include "make_picture.h"

#include <fstream>

#include "decode_photo.h"
#include "exif_orientation.h"
#include "srgb.h"

namespace {

constexpr std::uintmax_t kLargestPhotoFile = 512u << 20;

}  // namespace

Rgb8Image ToSrgb8(const LinearImage& image) {
  Rgb8Image out{image.width, image.height, std::vector<uint8_t>(image.rgb.size())};
  for (std::size_t i = 0; i < image.rgb.size(); ++i) out.rgb[i] = Srgb8FromLinear(image.rgb[i]);
  return out;
}

PictureResult MakePicture(std::span<const uint8_t> photo, PictureSize size, Framing framing,
                          MemoryBudget& budget) {
  DecodeHint hint{size.width, size.height, framing == Framing::Fill};
  // Declared before the decoded and turned images, so it is destroyed after them: the budget gets
  // its bytes back once their memory is freed.
  MemoryBudget::Hold held;
  auto admit = [&](std::size_t bytes) -> std::optional<std::string> {
    held = budget.Reserve(bytes);
    if (held) return std::nullopt;
    return NeedsMore("making it into a picture takes", bytes, budget.total());
  };
  DecodeResult decoded = DecodePhoto(photo, hint, admit);
  if (auto* problem = std::get_if<std::string>(&decoded)) return *problem;
  DecodedPhoto& upright = std::get<DecodedPhoto>(decoded);
  LinearImage turned = TurnUpright(std::move(upright.image), upright.orientation);
  return ToSrgb8(ScaleToPicture(turned, size.width, size.height, framing));
}

std::variant<std::vector<uint8_t>, std::string> ReadPhotoFile(const std::filesystem::path& path) {
  std::error_code error;
  std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return "cannot read: " + error.message();
  if (bytes > kLargestPhotoFile) return std::string("too large a file");
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> contents(bytes);
  // A file that has shrunk since its size was taken fails this read; an empty one passes as no
  // bytes.
  if (!file.read(reinterpret_cast<char*>(contents.data()), std::streamsize(bytes))) {
    return std::string("cannot read the file");
  }
  return contents;
}
