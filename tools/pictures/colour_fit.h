// The free colours of the shared table, fitted to the colours of all the pictures together.
#pragma once

#include <span>
#include <vector>

#include "linear_image.h"
#include "quantise.h"

// `count` colours that serve the pictures' pixels best beside the `fixed` ones (least squared
// sRGB distance): the pixels gathered into bins of 6 bits a channel, each at its mean colour, a
// median cut of the bins for the first guess, then k-means rounds while the fixed colours stay.
// The work runs on every usable processor.
std::vector<Rgb8> FitFreeColours(std::span<const Rgb8Image> pictures, std::span<const Rgb8> fixed,
                                 int count);
