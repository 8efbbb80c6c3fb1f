// Photos for the tests, made by ImageMagick as each test runs, and runs of
// brindlemark-pictures over them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/process_runner.h"

namespace win16 {

// Runs ImageMagick's convert with `arguments` in `folder`; the test fails when it does.
void Convert(ProcessRunner& runner, const std::filesystem::path& folder,
             const std::vector<std::string>& arguments);

// Puts an EXIF block with the orientation tag (1 to 8) into a JPEG file, as a camera does.
void SetJpegOrientation(const std::filesystem::path& jpeg, int orientation);

// Writes `width` × `height` into the frame header of a JPEG file, whatever the data after it
// holds: a file of a few kilobytes that says it is huge.
void DeclareJpegSize(const std::filesystem::path& jpeg, int width, int height);

// A run of brindlemark-pictures with the set in `set`.
RunResult RunPictures(ProcessRunner& runner, const std::filesystem::path& set,
                      const std::vector<std::string>& arguments);

// The same run with the process's address space limited to `bytes`, as memory that runs out.
RunResult RunPicturesWithin(ProcessRunner& runner, const std::filesystem::path& set,
                            std::size_t bytes, const std::vector<std::string>& arguments);

// Picture `index` of the set (DIB-200.bmp onward) as its own table shows it.
RgbImage SetPicture(const std::filesystem::path& set, int index);

// The mean colour of a block of the image.
struct MeanColour {
  double red, green, blue;
};
MeanColour MeanOf(const RgbImage& image, int left, int top, int width, int height);

}  // namespace win16
