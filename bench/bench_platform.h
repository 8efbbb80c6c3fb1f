// What the benchmarks run on: a platform on a headless screen of the chosen size, and the ten
// pictures as DIBs in global memory, where the module would find them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "win16/windows.h"

namespace win16 {

constexpr int kPictureCount = 10;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr std::size_t kPicturePixels = std::size_t{kPictureWidth} * kPictureHeight;

// Starts the platform on construction and stops it on destruction.
class BenchPlatform {
 public:
  BenchPlatform(int width, int height, int bitsPerPixel);
  ~BenchPlatform();
  BenchPlatform(const BenchPlatform&) = delete;
  BenchPlatform& operator=(const BenchPlatform&) = delete;
  HINSTANCE instance() const { return instance_; }

 private:
  HINSTANCE instance_;
};

// The committed pictures 200–209 when they can be read, else stand-ins of the same layout
// (640 × 480, 8 bits, a colour table of 256, rows bottom first), each in a locked global block.
class PictureDibs {
 public:
  PictureDibs();
  ~PictureDibs();
  PictureDibs(const PictureDibs&) = delete;
  PictureDibs& operator=(const PictureDibs&) = delete;

  const BITMAPINFO* Info(int index) const;
  const BYTE* Bits(int index) const;
  bool RealPictures() const { return real_; }

 private:
  std::vector<HGLOBAL> blocks_;
  std::vector<const BYTE*> dibs_;
  bool real_ = true;
};

// A palette from picture `index`'s colour table, as the module makes its show palette.
HPALETTE PicturePalette(const PictureDibs& pictures, int index);

// The reference every case is measured against: a plain memcpy, into warm buffers, of as many
// bytes as the case writes, in `copies` pieces.
void MemcpyReference(benchmark::State& state, std::size_t bytesPerCopy, int copies);

}  // namespace win16
