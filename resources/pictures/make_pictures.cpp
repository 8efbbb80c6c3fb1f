// Makes the saver's ten pictures (resources "DIB" 200–209) and its icon (100).
//
//   make-pictures RESOURCES_DIR [--preview DIR]
//
// writes RESOURCES_DIR/pictures/picture200.bmp … picture209.bmp and RESOURCES_DIR/icon100.ico,
// and prints each picture's colour error as a Markdown table. With --preview it also writes
// PNGs of every picture in full colour, through its own table and through picture 200's.
// Everything is drawn from fixed seeds, so a run reproduces the committed files exactly.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "icon100.h"
#include "png_preview.h"
#include "quantise.h"
#include "scenes.h"
#include "shared_table.h"

namespace {

// Diffusion a little below full strength keeps gradients smooth without visible grain.
constexpr double kDitherStrength = 0.8;
// How much a picture's look through the shared table counts against its look in full colour.
constexpr double kScreenWeight = 1.0;

struct Picture {
  std::vector<Rgb8> full_colour;
  ColourTable table;
  std::vector<uint8_t> indices;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Darker entries first: the tables then read as a ramp, which makes them easy to inspect.
ColourTable OwnTable(std::span<const Rgb8> pixels) {
  std::vector<Rgb8> colours = FitColours(ColourHistogram(pixels), {}, 256);
  std::stable_sort(colours.begin(), colours.end(), [](Rgb8 a, Rgb8 b) {
    return 299 * a.r + 587 * a.g + 114 * a.b < 299 * b.r + 587 * b.g + 114 * b.b;
  });
  ColourTable table;
  std::copy(colours.begin(), colours.end(), table.begin());
  return table;
}

std::vector<Rgb8> Shown(const Picture& picture, const ColourTable& screen) {
  ColourTable through = Through(picture.table, screen);
  std::vector<Rgb8> shown;
  shown.reserve(picture.indices.size());
  for (uint8_t i : picture.indices) shown.push_back(through[i]);
  return shown;
}

// Picture 200's table is the shared one; every other picture gets its own table, and its
// indices are chosen to look right both through that table and through the shared one.
std::vector<Picture> MakePictures() {
  std::vector<Picture> pictures(kScenes.size());
  std::vector<std::vector<WeightedColour>> colours;
  for (size_t i = 0; i < kScenes.size(); ++i) {
    pictures[i].full_colour = ToRgb8(kScenes[i].render());
    colours.push_back(ColourHistogram(pictures[i].full_colour));
  }
  ColourTable shared = MakeSharedTable(colours);
  for (size_t i = 0; i < pictures.size(); ++i) {
    Picture& picture = pictures[i];
    picture.table = i == 0 ? shared : OwnTable(picture.full_colour);
    std::vector<DitherView> views{{picture.table, 1.0}};
    if (i != 0) views.push_back({Through(picture.table, shared), kScreenWeight});
    picture.indices =
        Dither(picture.full_colour, kPictureWidth, kPictureHeight, views, kDitherStrength);
  }
  return pictures;
}

void PrintErrors(const std::vector<Picture>& pictures) {
  std::printf(
      "| Picture | Scene | RMS through picture 200's table | RMS through its own table |\n");
  std::printf("|---|---|---|---|\n");
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    std::printf("| %zu | %s | %.2f | %.2f |\n", 200 + i, kScenes[i].name,
                RmsError(picture.full_colour, Shown(picture, pictures[0].table)),
                RmsError(picture.full_colour, Shown(picture, picture.table)));
  }
}

void WritePreviews(const std::vector<Picture>& pictures, const std::string& dir) {
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    std::string stem = dir + "/picture" + std::to_string(200 + i);
    WritePng(stem + "-full.png", picture.full_colour, kPictureWidth, kPictureHeight);
    WritePng(stem + "-own.png", Shown(picture, picture.table), kPictureWidth, kPictureHeight);
    WritePng(stem + "-screen.png", Shown(picture, pictures[0].table), kPictureWidth,
             kPictureHeight);
  }
  WritePng(dir + "/icon100.png", DrawIcon100().pixels, kIconSize, kIconSize);
}

int Run(int argc, char** argv) {
  std::optional<std::string> resources, preview;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else if (!resources && arg[0] != '-') {
      resources = arg;
    } else {
      resources.reset();
      break;
    }
  }
  if (!resources) {
    std::fprintf(stderr, "usage: make-pictures RESOURCES_DIR [--preview DIR]\n");
    return 2;
  }
  std::vector<Picture> pictures = MakePictures();
  for (size_t i = 0; i < pictures.size(); ++i) {
    WriteFile(*resources + "/pictures/picture" + std::to_string(200 + i) + ".bmp",
              EncodeBmp(pictures[i].table, pictures[i].indices, kPictureWidth, kPictureHeight));
  }
  WriteFile(*resources + "/icon100.ico", EncodeIcon100());
  PrintErrors(pictures);
  if (preview) WritePreviews(pictures, *preview);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-pictures: %s\n", e.what());
    return 1;
  }
}
