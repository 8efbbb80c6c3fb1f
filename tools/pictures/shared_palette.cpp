#include "shared_palette.h"

#include <libimagequant.h>

#include <memory>

#include "gdi/static_colors.h"

// libimagequant runs its loops on OpenMP threads that wait for work by spinning; on a busy
// machine they take seconds from everything else. The photos are made on threads of this
// program's own, so the quantiser gets one.
extern "C" void omp_set_num_threads(int threads);

namespace {

constexpr int kTableSize = 256;
// Measured over the benchmark's twenty photos: speed 5 came closest to them (mean RMS 9.69,
// against 9.96 at 3 and 10.77 at 8) and took a third of the time speed 3 did.
constexpr int kSpeed = 5;
constexpr double kSrgbGamma = 0.0;  // libimagequant's sRGB default
// Half the error diffused: gradients stay free of bands on an 8-bit screen, and the pictures
// stay closer to the photos than with full diffusion (mean RMS 9.96 against 10.58 over the
// benchmark's twenty photos; 9.02 without any).
constexpr float kDithering = 0.5f;

template <class T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* p) const { Destroy(p); }
};
using Attributes = std::unique_ptr<liq_attr, Deleter<liq_attr, liq_attr_destroy>>;
using Histogram = std::unique_ptr<liq_histogram, Deleter<liq_histogram, liq_histogram_destroy>>;
using LiqImage = std::unique_ptr<liq_image, Deleter<liq_image, liq_image_destroy>>;
using Result = std::unique_ptr<liq_result, Deleter<liq_result, liq_result_destroy>>;

std::vector<uint8_t> Rgba(const Rgb8Image& picture) {
  std::vector<uint8_t> rgba(std::size_t(picture.width) * std::size_t(picture.height) * 4);
  for (std::size_t i = 0, o = 0; i < picture.rgb.size(); i += 3, o += 4) {
    rgba[o] = picture.rgb[i];
    rgba[o + 1] = picture.rgb[i + 1];
    rgba[o + 2] = picture.rgb[i + 2];
    rgba[o + 3] = 255;
  }
  return rgba;
}

liq_color Liq(const PALETTEENTRY& entry) {
  return {entry.peRed, entry.peGreen, entry.peBlue, 255};
}

// Where each of libimagequant's entries goes in the table: each static colour to its own place
// (the first entry of that colour), every other entry to the free places between, in order.
std::array<uint8_t, kTableSize> Placement(const liq_palette& palette, ColourTable& table) {
  std::array<uint8_t, kTableSize> place{};
  std::array<bool, kTableSize> placed{};
  for (int s = 0; s < int(win16::kStaticColors.size()); ++s) {
    int slot = s < win16::kStaticsAtEachEnd ? s : kTableSize - 20 + s;
    const PALETTEENTRY& colour = win16::kStaticColors[std::size_t(s)];
    table[std::size_t(slot)] = {colour.peRed, colour.peGreen, colour.peBlue};
    for (unsigned i = 0; i < palette.count; ++i) {
      const liq_color& c = palette.entries[i];
      if (!placed[i] && c.r == colour.peRed && c.g == colour.peGreen && c.b == colour.peBlue) {
        place[i] = uint8_t(slot);
        placed[i] = true;
        break;
      }
    }
  }
  int next = win16::kStaticsAtEachEnd;
  for (unsigned i = 0; i < palette.count; ++i) {
    // Twenty of at most 256 entries are the static colours, so 236 places are always enough.
    if (placed[i] || next >= kTableSize - win16::kStaticsAtEachEnd) continue;
    const liq_color& c = palette.entries[i];
    table[std::size_t(next)] = {c.r, c.g, c.b};
    place[i] = uint8_t(next++);
  }
  return place;
}

}  // namespace

std::optional<QuantisedSet> QuantiseTogether(std::span<const Rgb8Image> pictures,
                                             std::string& problem) {
  omp_set_num_threads(1);
  Attributes attributes(liq_attr_create());
  liq_set_max_colors(attributes.get(), kTableSize);
  liq_set_speed(attributes.get(), kSpeed);
  Histogram histogram(liq_histogram_create(attributes.get()));
  std::vector<std::vector<uint8_t>> rgba;
  std::vector<LiqImage> images;
  for (const Rgb8Image& picture : pictures) {
    rgba.push_back(Rgba(picture));
    images.emplace_back(liq_image_create_rgba(attributes.get(), rgba.back().data(), picture.width,
                                              picture.height, kSrgbGamma));
    if (!images.back() ||
        liq_histogram_add_image(histogram.get(), attributes.get(), images.back().get()) != LIQ_OK) {
      problem = "libimagequant could not take a picture";
      return std::nullopt;
    }
  }
  for (const PALETTEENTRY& colour : win16::kStaticColors) {
    liq_histogram_add_fixed_color(histogram.get(), Liq(colour), kSrgbGamma);
  }
  liq_result* made = nullptr;
  if (liq_histogram_quantize(histogram.get(), attributes.get(), &made) != LIQ_OK) {
    problem = "libimagequant could not make a colour table";
    return std::nullopt;
  }
  Result result(made);
  liq_set_dithering_level(result.get(), kDithering);

  QuantisedSet set;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    IndexedPicture indexed{pictures[i].width, pictures[i].height,
                           std::vector<uint8_t>(rgba[i].size() / 4)};
    if (liq_write_remapped_image(result.get(), images[i].get(), indexed.indices.data(),
                                 indexed.indices.size()) != LIQ_OK) {
      problem = "libimagequant could not choose a picture's colours";
      return std::nullopt;
    }
    set.pictures.push_back(std::move(indexed));
  }
  // The palette is final only once the images are remapped.
  std::array<uint8_t, kTableSize> place = Placement(*liq_get_palette(result.get()), set.table);
  for (IndexedPicture& picture : set.pictures) {
    for (uint8_t& index : picture.indices) index = place[index];
  }
  return set;
}
