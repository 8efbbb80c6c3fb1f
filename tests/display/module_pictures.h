// The module's pictures as the resource script names them, read from their BMP files, to know
// what the saver must show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/png_image.h"

namespace win16 {

struct Picture {
  std::string file;  // its name
  std::string path;  // where it lies
  int width = 0;
  int height = 0;
  std::vector<BYTE> indices;  // the top row first
  std::array<RgbColor, 256> colours{};

  BYTE IndexAt(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

// Pictures 200, 201, ... in the order of their resource ids. Fails the current test (and
// gives none) when the script or a file cannot be read.
std::vector<Picture> ModulePictures();

}  // namespace win16
