// The EXIF orientation of a photo, and turning the photo upright by it.
#pragma once

#include <cstdint>
#include <span>

#include "linear_image.h"

// The orientation tag (1 to 8) in an EXIF block: the bytes of a JPEG APP1 segment after its
// length, a PNG eXIf chunk or a WebP EXIF chunk ("Exif\0\0" and then the TIFF data, or the TIFF
// data alone). 1 when there is none or it is out of range.
int ExifOrientation(std::span<const uint8_t> exif);

// Whether the orientation turns the photo a quarter, so its width becomes its height.
bool SwapsSides(int orientation);

// The photo as it should be seen.
LinearImage TurnUpright(LinearImage image, int orientation);
