/*
 * Makes and alters JPEG photos on disk, runs the picture tool and reads back the set it wrote.
 * Convert comes first, since SetJpegOrientation and DeclareJpegSize rewrite a file that already
 * exists. RunPictures and RunPicturesWithin name the set to the tool through WIN16_RESOURCES, and
 * SetPicture and MeanOf turn the result into colours a test can compare. Nothing is kept here
 * between calls: the files and the caller's ProcessRunner carry it all.
 */
#include "photos.h"

#include <gtest/gtest.h>

#include "contact_sheet.h"
#include "indexed_bmp.h"
#include "support/file_text.h"

namespace win16 {

namespace fs = std::filesystem;

void Convert(ProcessRunner& runner, const fs::path& folder,
             const std::vector<std::string>& arguments) {
  std::vector<std::string> inFolder = arguments;
  // Only the last argument is placed in the folder, so the output file must come last and the list
  // must not be empty.
  inFolder.back() = (folder / arguments.back()).string();
  RunResult result = runner.Run(inFolder, std::nullopt, {.program = "/usr/bin/convert"});
  ASSERT_EQ(result.status, 0) << result;
}

void SetJpegOrientation(const fs::path& jpeg, int orientation) {
  std::string file = *ReadFileText(jpeg);
  // "Exif\0\0", then a little-endian TIFF block whose one directory holds one entry: tag 0x0112
  // (orientation), type 3 (16-bit), count 1, the value.
  const unsigned char exif[] = {'E', 'x',  'i',  'f',  0,
                                0,   'I',  'I',  0x2A, 0,
                                8,   0,    0,    0,    1,
                                0,   0x12, 0x01, 3,    0,
                                1,   0,    0,    0,    static_cast<unsigned char>(orientation),
                                0,   0,    0,    0,    0,
                                0,   0};
  std::string segment = "\xFF\xE1";
  // The length counts its own two bytes but not the marker: 32 bytes of EXIF give 34, stored high
  // byte first as 00 22.
  std::size_t length = sizeof exif + 2;
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment.append(reinterpret_cast<const char*>(exif), sizeof exif);
  // The first two bytes are the start-of-image marker, which must stay in front; the new segment
  // goes right behind it.
  WriteFileText(jpeg, file.substr(0, 2) + segment + file.substr(2));
}

void DeclareJpegSize(const fs::path& jpeg, int width, int height) {
  std::string file = *ReadFileText(jpeg);
  // The first start-of-frame marker (baseline, extended or progressive): length, precision,
  // then the height and the width, big-endian.
  std::size_t frame = 2;
  // Nine bytes must remain: marker 2, length 2, precision 1, height 2, width 2. Comparing with
  // char literals works whether char is signed or not.
  while (frame + 9 <= file.size() &&
         !(file[frame] == '\xFF' && file[frame + 1] >= '\xC0' && file[frame + 1] <= '\xC2')) {
    ++frame;
  }
  // When no marker is found the loop ends with frame + 9 past the size, so this fails and the file
  // stays unwritten.
  ASSERT_LE(frame + 9, file.size()) << jpeg << " has no frame header";
  // Each size takes 16 bits, so it must be at most 65535: 40000 is 0x9C40, written as 9C 40.
  file[frame + 5] = static_cast<char>(height >> 8);
  file[frame + 6] = static_cast<char>(height & 0xFF);
  file[frame + 7] = static_cast<char>(width >> 8);
  file[frame + 8] = static_cast<char>(width & 0xFF);
  WriteFileText(jpeg, file);
}

RunResult RunPictures(ProcessRunner& runner, const fs::path& set,
                      const std::vector<std::string>& arguments) {
  RunOptions options{.program = BRINDLEMARK_PICTURES_EXE};
  options.environment = {{"WIN16_RESOURCES", set.string()}};
  return runner.Run(arguments, std::nullopt, options);
}

RunResult RunPicturesWithin(ProcessRunner& runner, const fs::path& set, std::size_t bytes,
                            const std::vector<std::string>& arguments) {
  // The shell takes the first argument after the command text as $0, here the tool, and the rest
  // as "$@". The limit is given in KiB, hence the shift: 67108864 bytes become 65536. With exec
  // the tool replaces the shell, so the status is its own.
  std::vector<std::string> command = {
      "-c", "ulimit -v " + std::to_string(bytes >> 10) + " && exec \"$0\" \"$@\"",
      BRINDLEMARK_PICTURES_EXE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  RunOptions options{.program = "/bin/sh"};
  options.environment = {{"WIN16_RESOURCES", set.string()}};
  return runner.Run(command, std::nullopt, options);
}

RgbImage SetPicture(const fs::path& set, int index) {
  std::optional<std::string> file =
      ReadFileText(set / ("DIB-" + std::to_string(200 + index) + ".bmp"));
  std::optional<IndexedBmp> bmp;
  if (file) bmp = ReadIndexedBmp({reinterpret_cast<const uint8_t*>(file->data()), file->size()});
  // ASSERT_TRUE would need a function that returns void, so the failure is recorded here and an
  // empty image returned.
  EXPECT_TRUE(bmp) << "picture " << index << " of " << set;
  if (!bmp) return {};
  Rgb8Image shown = ThroughFirstTable(*bmp, bmp->table);
  return RgbImage{shown.width, shown.height, shown.rgb};
}

// The block must lie inside the image, as nothing is clipped, and must not be empty, as the sums
// are divided by its area.
MeanColour MeanOf(const RgbImage& image, int left, int top, int width, int height) {
  MeanColour mean{0, 0, 0};
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      // Rows follow each other without padding, three bytes a pixel: in an image 640 wide, the
      // pixel at x 2, y 1 starts at (640 + 2) * 3 = 1926.
      const BYTE* pixel = &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 3];
      mean.red += pixel[0];
      mean.green += pixel[1];
      mean.blue += pixel[2];
    }
  }
  double count = static_cast<double>(width) * height;
  return {mean.red / count, mean.green / count, mean.blue / count};
}

}  // namespace win16
