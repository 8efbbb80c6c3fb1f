// PNG copies of what the program makes, for looking at the pictures while working on them.
#pragma once

#include <span>
#include <string>

#include "image.h"

// Writes rows top first; throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::string& path, std::span<const Rgb8> pixels, int width, int height);
