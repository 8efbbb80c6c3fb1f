// A contact sheet: every picture of a set side by side, each as it looks on an 8-bit screen.
#pragma once

#include <vector>

#include "indexed_bmp.h"
#include "linear_image.h"

// On an 8-bit screen every picture is shown through the first picture's table: each entry of
// its own table becomes the nearest colour of that table.
Rgb8Image ThroughFirstTable(const IndexedBmp& picture, const ColourTable& first);

// The pictures at full size in rows of four, on dark grey.
Rgb8Image ContactSheet(const std::vector<Rgb8Image>& pictures);
