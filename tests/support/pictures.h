// The saver's ten pictures as a person should see them, read from the committed BMP files, and
// the slideshow's choice of picture, so tests can say what the screen must show.
#pragma once

#include <vector>

#include "host/png_image.h"

namespace win16 {

enum class PictureColors {
  Own,           // each pixel in its own table's colour (a true-colour screen)
  ThroughFirst,  // each colour matched to the nearest of picture 200's table (256 colours)
};

RgbImage PictureImage(int index, PictureColors colors);

// The slots the slideshow picks on its first `draws` ticks, with the random source seeded with
// `seed` (the low 16 bits of the tick count at start) and ten pictures.
std::vector<int> PickedPictures(WORD seed, int draws);

// The whole screen: black, with picture `index` centred as the slideshow draws it.
RgbImage ScreenShowing(int width, int height, int index, PictureColors colors);
RgbImage BlackScreen(int width, int height);

}  // namespace win16
