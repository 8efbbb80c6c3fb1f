// Scaling photos to the picture size in linear light, with a Lanczos filter of three lobes.
#pragma once

#include "linear_image.h"

enum class Framing {
  Fit,   // the whole photo, letterboxed in black
  Fill,  // the photo's centre, cropped to cover the whole size
};

// The photo at `width` × `height`, framed as asked.
LinearImage ScaleToPicture(const LinearImage& photo, int width, int height, Framing framing);
