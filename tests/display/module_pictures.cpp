/*
 * Finds the picture files through the DIB lines of the resource script and decodes each into
 * palette indices and a colour table, to be held against screenshots. The script is first gathered
 * into a map from id to path, and the files are decoded afterwards in ascending id order. An
 * unreadable script, an undecodable file or an empty list is recorded as a test failure on the
 * spot and gives an empty vector.
 */
#include "display/module_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "support/file_text.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Goes from the last byte down to the first, so 36 04 00 00 gives 0x436, or 1078. Without the cast
// to unsigned char, a byte above 127 would sign-extend and spoil the higher bits. The caller makes
// sure that at + size lies within the string.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// An uncompressed 8-bit BMP with its colour table.
std::optional<Picture> ReadBmp(const fs::path& file) {
  const std::optional<std::string> bytes = ReadFileText(file);
  // 54 bytes of headers and 256 table entries of 4 bytes must be there before the fixed offsets
  // below are read.
  if (!bytes || bytes->size() < 54 + 1024 || bytes->compare(0, 2, "BM") != 0) return std::nullopt;
  Picture picture;
  picture.file = file.filename().string();
  picture.path = file.string();
  const std::uint32_t bitsAt = Little(*bytes, 10, 4);
  const std::uint32_t headerSize = Little(*bytes, 14, 4);
  picture.width = static_cast<int>(Little(*bytes, 18, 4));
  const auto height = static_cast<std::int32_t>(Little(*bytes, 22, 4));
  picture.height = std::abs(height);
  if (Little(*bytes, 28, 2) != 8 || Little(*bytes, 30, 4) != 0) return std::nullopt;
  const std::size_t tableAt = 14 + headerSize;
  for (int i = 0; i < 256; ++i) {
    const std::size_t entry = tableAt + 4 * i;
    // A table entry holds blue, green, red and an unused byte, hence the reversed order.
    picture.colours[i] =
        RgbColor{static_cast<BYTE>((*bytes)[entry + 2]), static_cast<BYTE>((*bytes)[entry + 1]),
                 static_cast<BYTE>((*bytes)[entry])};
  }
  // BMP rows are padded to a multiple of four bytes: a width of 638 takes 640. The padding is left
  // out of the indices.
  const std::size_t stride = (static_cast<std::size_t>(picture.width) + 3) / 4 * 4;
  if (bytes->size() < bitsAt + stride * picture.height) return std::nullopt;
  picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const int row = height > 0 ? picture.height - 1 - y : y;  // bottom row first unless negative
    std::copy_n(bytes->data() + bitsAt + stride * row, picture.width,
                picture.indices.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
  }
  return picture;
}

}  // namespace

std::vector<Picture> ModulePictures() {
  const fs::path resources = fs::path(BRINDLEMARK_SOURCE_DIR) / "resources";
  const std::optional<std::string> script = ReadFileText(resources / "brindlemark.rc");
  if (!script) {
    ADD_FAILURE() << "cannot read " << resources / "brindlemark.rc";
    return {};
  }
  // Lines such as: 200 DIB LOADONCALL MOVEABLE DISCARDABLE "pictures/name.bmp"
  const std::regex pictureLine(R"(^\s*(\d+)\s+DIB\b[^"]*"([^"]+)\")");
  std::map<int, fs::path> files;
  std::istringstream lines(*script);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, pictureLine))
      files[std::stoi(match[1])] = resources / match[2].str();
  }
  std::vector<Picture> pictures;
  for (const auto& [id, file] : files) {
    std::optional<Picture> picture = ReadBmp(file);
    if (!picture) {
      ADD_FAILURE() << "picture " << id << ": " << file << " is not an 8-bit BMP";
      return {};
    }
    pictures.push_back(std::move(*picture));
  }
  if (pictures.empty()) ADD_FAILURE() << "the resource script names no pictures";
  return pictures;
}

}  // namespace win16
