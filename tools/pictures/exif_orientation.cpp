/*
 * Reads the orientation tag with libexif and moves pixels to match it. A missing, malformed or
 * out-of-range tag becomes 1, which TurnUpright passes through, so damaged metadata leaves a photo
 * as stored.
 */
#include "exif_orientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kExifStart[] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> exif) {
  // libexif reads blocks that start with "Exif\0\0"; a bare TIFF block gets the start put back.
  std::vector<uint8_t> block;
  if (exif.size() < sizeof kExifStart || std::memcmp(exif.data(), kExifStart, sizeof kExifStart)) {
    block.assign(std::begin(kExifStart), std::end(kExifStart));
  }
  block.insert(block.end(), exif.begin(), exif.end());
  std::unique_ptr<ExifData, ExifDataFree> data(
      exif_data_new_from_data(block.data(), static_cast<unsigned>(block.size())));
  if (!data) return 1;
  // The entry belongs to `data`. Its format and count are checked first because exif_get_short
  // reads two bytes from it.
  ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components != 1) return 1;
  // The byte order is the block's own: the bytes 00 06 are 6 in big-endian order, but 1536 in
  // little-endian order, which the range check would turn into 1.
  int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool SwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Each orientation says where the stored rows and columns go: 2 mirrors, 3 turns a half, 4
// flips, 5 transposes, 6 turns a quarter clockwise, 7 transverses, 8 turns a quarter
// counter-clockwise.
LinearImage TurnUpright(LinearImage image, int orientation) {
  if (orientation <= 1 || orientation > 8) return image;
  const int w = image.width;
  const int h = image.height;
  const bool swap = SwapsSides(orientation);
  LinearImage turned(swap ? h : w, swap ? w : h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // (x, y) is the stored place and (tx, ty) the upright one. With orientation 6, a 4 × 3 photo
      // becomes 3 × 4, and its top left pixel (0, 0) goes to (2, 0), the top right.
      int tx = x;
      int ty = y;
      switch (orientation) {
        case 2:
          tx = w - 1 - x;
          break;
        case 3:
          tx = w - 1 - x;
          ty = h - 1 - y;
          break;
        case 4:
          ty = h - 1 - y;
          break;
        case 5:
          tx = y;
          ty = x;
          break;
        case 6:
          tx = h - 1 - y;
          ty = x;
          break;
        case 7:
          tx = h - 1 - y;
          ty = w - 1 - x;
          break;
        case 8:
          tx = y;
          ty = w - 1 - x;
          break;
      }
      std::memcpy(turned.Pixel(tx, ty), image.Pixel(x, y), 3 * sizeof(float));
    }
  }
  return turned;
}
