// A picture's pixels chosen from a colour table, with error diffusion.
#pragma once

#include <cstdint>
#include <vector>

#include "linear_image.h"
#include "quantise.h"

// The index of the table entry for each pixel (rows top first), by Floyd–Steinberg diffusion
// along serpentine rows: where the picture is smooth the whole error is passed on, so that
// gradients show no bands, and where it varies from pixel to pixel `strength` of it (0: the
// nearest colours alone, 1: the whole error). The error carried is held within ±64 a channel,
// so that it never smears across an edge.
std::vector<uint8_t> MapDithered(const Rgb8Image& picture, const ColourTable& table,
                                 float strength);
