// The saver's ten pictures as a person should see them, read from the committed BMP files, and
// the slideshow's choice of picture, so tests can say what the screen must show.
#pragma once

#include <filesystem>
#include <vector>

#include "host/png_image.h"

namespace win16 {

enum class PictureColors {
  Own,           // each pixel in its own table's colour (a true-colour screen)
  ThroughFirst,  // each colour matched to the nearest of picture 200's table (256 colours)
};

RgbImage PictureImage(int index, PictureColors colors);
// The same for a 640 × 480 picture file of a set whose first picture is `firstFile`.
RgbImage PictureImage(const std::vector<BYTE>& file, const std::vector<BYTE>& firstFile,
                      PictureColors colors);
// A 640 × 480, 8-bit picture file: the built-in picture `index`, or any other.
std::vector<BYTE> ReadPictureFile(int index);
std::vector<BYTE> ReadPictureFile(const std::filesystem::path& path);

// The slots the slideshow picks on its first `draws` ticks, with the random source seeded with
// `seed` (the low 16 bits of the tick count at start) and `count` pictures.
std::vector<int> PickedPictures(WORD seed, int draws, int count = 10);

// The whole screen: black, with picture `index` centred as the slideshow draws it.
RgbImage ScreenShowing(int width, int height, int index, PictureColors colors);
RgbImage ScreenShowing(int width, int height, const RgbImage& picture);
RgbImage BlackScreen(int width, int height);

}  // namespace win16
