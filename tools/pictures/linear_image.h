// Full-colour images in linear light, the form in which photos are turned and scaled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LinearImage {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;  // rows top first, three channels a pixel, 0 to 1 in linear light

  LinearImage() = default;
  LinearImage(int w, int h) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3) {}
  float* Pixel(int x, int y) { return &rgb[(std::size_t(y) * std::size_t(width) + x) * 3]; }
  const float* Pixel(int x, int y) const {
    return &rgb[(std::size_t(y) * std::size_t(width) + x) * 3];
  }
};

// An 8-bit sRGB image, as it is quantised and shown.
struct Rgb8Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top first, red, green, blue
};
