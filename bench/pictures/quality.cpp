// The colour error of a picture set beside the photos it was made from. For each photo it
// writes the photo scaled as brindlemark-pictures scales it (the reference every method is
// measured against), and it writes the set's shared table as a 256-pixel image, for
// ImageMagick's -remap; then it prints the RMS error of each picture of the set as an 8-bit
// screen shows it.
//
//   pictures-quality SET-FOLDER OUT-FOLDER PHOTO...
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "indexed_bmp.h"
#include "make_picture.h"
#include "png_preview.h"

namespace fs = std::filesystem;

namespace {

double RmsError(const Rgb8Image& reference, const Rgb8Image& shown) {
  double sum = 0;
  for (std::size_t i = 0; i < reference.rgb.size(); ++i) {
    double d = double(reference.rgb[i]) - shown.rgb[i];
    sum += d * d;
  }
  return std::sqrt(sum / double(reference.rgb.size()));
}

void Write(const fs::path& path, const Rgb8Image& image) {
  WritePng(path.string(), {reinterpret_cast<const Rgb8*>(image.rgb.data()), image.rgb.size() / 3},
           image.width, image.height);
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  auto read = ReadPhotoFile(path);
  return std::get<std::vector<uint8_t>>(read);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: pictures-quality SET-FOLDER OUT-FOLDER PHOTO...\n", stderr);
    return 2;
  }
  fs::path set = argv[1];
  fs::path out = argv[2];
  std::optional<IndexedBmp> first = ReadIndexedBmp(Bytes(set / "DIB-200.bmp"));
  if (!first) return 1;
  Rgb8Image table{256, 1, {}};
  for (const Rgb8& colour : first->table)
    table.rgb.insert(table.rgb.end(), {colour.r, colour.g, colour.b});
  Write(out / "table.png", table);
  MemoryBudget budget(kPhotoMemoryBudget);
  for (int i = 3; i < argc; ++i) {
    int index = i - 3;
    auto scaled = MakePicture(Bytes(argv[i]), PictureSize{}, Framing::Fit, budget);
    const Rgb8Image& reference = std::get<Rgb8Image>(scaled);
    Write(out / ("scaled-" + std::to_string(index) + ".png"), reference);
    std::optional<IndexedBmp> picture =
        ReadIndexedBmp(Bytes(set / ("DIB-" + std::to_string(200 + index) + ".bmp")));
    if (!picture) return 1;
    std::printf("%d %.3f\n", index, RmsError(reference, ThroughFirstTable(*picture, first->table)));
  }
  return 0;
}
