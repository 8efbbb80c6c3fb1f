/*
 * Recolours indexed pictures through a single table, and lays full-colour pictures out on a grid.
 * Every cell is as wide as the widest picture and as high as the tallest, so pictures of mixed
 * sizes cannot overlap.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAcross = 4;
constexpr int kGap = 8;
constexpr uint8_t kBackground = 48;

}  // namespace

Rgb8Image ThroughFirstTable(const IndexedBmp& picture, const ColourTable& first) {
  // Matching the 256 table entries once leaves a plain lookup for each pixel.
  std::array<Rgb8, 256> shows{};
  for (std::size_t i = 0; i < shows.size(); ++i) {
    shows[i] = first[std::size_t(NearestEntry(first, picture.table[i]))];
  }
  const IndexedPicture& indexed = picture.picture;
  Rgb8Image image{indexed.width, indexed.height, std::vector<uint8_t>(indexed.indices.size() * 3)};
  for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
    const Rgb8& colour = shows[indexed.indices[i]];
    image.rgb[i * 3] = colour.r;
    image.rgb[i * 3 + 1] = colour.g;
    image.rgb[i * 3 + 2] = colour.b;
  }
  return image;
}

Rgb8Image ContactSheet(const std::vector<Rgb8Image>& pictures) {
  int tileWidth = 1;
  int tileHeight = 1;
  for (const Rgb8Image& picture : pictures) {
    tileWidth = std::max(tileWidth, picture.width);
    tileHeight = std::max(tileHeight, picture.height);
  }
  // Counting at least one keeps an empty list from giving a sheet without cells: it becomes a
  // blank 17 × 17 square.
  int count = std::max<int>(1, int(pictures.size()));
  int across = std::min(count, kAcross);
  // Rounds up, so five pictures take two rows.
  int down = (count + kAcross - 1) / kAcross;
  Rgb8Image sheet{across * (tileWidth + kGap) + kGap, down * (tileHeight + kGap) + kGap, {}};
  sheet.rgb.assign(std::size_t(sheet.width) * std::size_t(sheet.height) * 3, kBackground);
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    const Rgb8Image& picture = pictures[n];
    // Smaller pictures are centred in their cell. With 640 × 480 cells, picture 5 has its cell at
    // 8 + 1 × 648 = 656 across and 8 + 1 × 488 = 496 down.
    int left = kGap + int(n % kAcross) * (tileWidth + kGap) + (tileWidth - picture.width) / 2;
    int top = kGap + int(n / kAcross) * (tileHeight + kGap) + (tileHeight - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(&sheet.rgb[(std::size_t(top + y) * std::size_t(sheet.width) + left) * 3],
                  &picture.rgb[std::size_t(y) * std::size_t(picture.width) * 3],
                  std::size_t(picture.width) * 3);
    }
  }
  return sheet;
}
