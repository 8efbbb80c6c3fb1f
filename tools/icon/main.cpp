// brindlemark-icon ICO SIZE OUT.png: the module's icon as a PNG of SIZE × SIZE pixels, for the
// desktop's icon theme. Transparent pixels stay transparent; the rest are scaled by area.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/ico_file.h"
#include "icon/icon_scale.h"
#include "icon/png_rgba.h"

namespace {

// At this size the RGBA buffer takes 1024 × 1024 × 4 bytes, or 4 MiB.
constexpr int kLargestSize = 1024;

int Fail(const std::string& message) {
  std::cerr << "brindlemark-icon: " << message << '\n';
  return 1;
}

std::optional<int> ParseSize(std::string_view text) {
  int size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // The whole text must be consumed: from_chars reads 64 from "64px" without an error, and only
  // the end check refuses it. 0 and 1025 fail the range check.
  if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > kLargestSize) {
    return std::nullopt;
  }
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: brindlemark-icon ICO SIZE OUT.png");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail("cannot read " + std::string(argv[1]));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The icon is read before the size is parsed, so when both are bad the file is the one reported.
  std::optional<win16::IconImage> icon = win16::ReadIcoFile(bytes);
  if (!icon) return Fail(std::string(argv[1]) + ": not an .ico file with a 32x32 image");
  std::optional<int> size = ParseSize(argv[2]);
  if (!size) {
    return Fail("the size must be a number of pixels from 1 to " + std::to_string(kLargestSize) +
                ", not \"" + argv[2] + "\"");
  }
  std::string error;
  // The writer leaves its reason in `error`, which becomes the message on failure.
  if (!icon::WritePngRgba(argv[3], icon::ScaleIcon(*icon, *size), error)) return Fail(error);
  return 0;
}
