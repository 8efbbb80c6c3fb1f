/*
 * Gives the benchmarks their fixture: a headless platform that lives as long as its object, the
 * pictures as packed DIBs in global memory, a palette built from one colour table, and the timed
 * memcpy. Each picture comes from disk, or is computed when its file does not fit, and both have
 * the same layout, so one offset finds the pixels of either. The benchmarks declare the platform
 * before the pictures, so the blocks are freed before it stops.
 */
#include "bench_platform.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/context.h"
#include "host/backends.h"
#include "host/headless/script.h"

namespace win16 {
namespace {

constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kTableBytes = 256 * sizeof(RGBQUAD);
constexpr std::size_t kDibBytes = sizeof(BITMAPINFOHEADER) + kTableBytes + kPicturePixels;

std::vector<BYTE> ReadPictureFile(int index) {
  std::string path = std::string(BRINDLEMARK_SOURCE_DIR) + "/resources/pictures/picture" +
                     std::to_string(200 + index) + ".bmp";
  std::ifstream file(path, std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), {});
  // A file that cannot be opened reads as no bytes and fails here too. Only the size is tested, 14
  // + 40 + 1024 + 307200 = 308278 bytes, not the header's fields.
  if (bytes.size() != kFileHeaderBytes + kDibBytes) return {};
  return std::vector<BYTE>(bytes.begin() + kFileHeaderBytes, bytes.end());
}

// Smooth bands of a table of its own, so that neighbouring pixels differ as in a picture.
std::vector<BYTE> StandInPicture(int index) {
  std::vector<BYTE> dib(kDibBytes);
  BITMAPINFOHEADER header{sizeof header,
                          kPictureWidth,
                          kPictureHeight,
                          1,
                          8,
                          BI_RGB,
                          static_cast<DWORD>(kPicturePixels),
                          0,
                          0,
                          256,
                          256};
  std::memcpy(dib.data(), &header, sizeof header);
  BYTE* table = dib.data() + sizeof header;
  for (int i = 0; i < 256; ++i) {
    // Bytes run blue, green, red, and the casts wrap: for picture 0, entry 100 has blue 300 - 256
    // = 44.
    table[4 * i + 0] = static_cast<BYTE>(i * (index + 3));
    table[4 * i + 1] = static_cast<BYTE>(255 - i);
    table[4 * i + 2] = static_cast<BYTE>(i * 7 + index * 20);
  }
  BYTE* bits = table + kTableBytes;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // At x 300, y 200 of picture 1 the sum is 100 + 100 + 60 + 1 = 261, stored as 5. Rows need
      // no padding, as 640 is a multiple of 4.
      bits[y * kPictureWidth + x] =
          static_cast<BYTE>((x / 3 + y / 2 + (x * y) / 997 + index) & 0xFF);
    }
  }
  return dib;
}

}  // namespace

BenchPlatform::BenchPlatform(int width, int height, int bitsPerPixel) {
  instance_ = StartPlatform(MakeHeadlessHost({width, height, bitsPerPixel}, 0, Script{}),
                            TheModule(), PlatformOptions{});
}

BenchPlatform::~BenchPlatform() {
  StopPlatform();
}

PictureDibs::PictureDibs() {
  for (int index = 0; index < kPictureCount; ++index) {
    std::vector<BYTE> dib = ReadPictureFile(index);
    if (dib.empty()) {
      real_ = false;
      dib = StandInPicture(index);
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(dib.size()));
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(bytes, dib.data(), dib.size());
    blocks_.push_back(block);
    // The pointer stays valid because the block is kept locked until the destructor.
    dibs_.push_back(bytes);
  }
}

PictureDibs::~PictureDibs() {
  for (HGLOBAL block : blocks_) {
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

const BITMAPINFO* PictureDibs::Info(int index) const {
  return reinterpret_cast<const BITMAPINFO*>(dibs_[index]);
}

const BYTE* PictureDibs::Bits(int index) const {
  return dibs_[index] + sizeof(BITMAPINFOHEADER) + kTableBytes;
}

HPALETTE PicturePalette(const PictureDibs& pictures, int index) {
  // LOGPALETTE already holds one entry, hence 255 more.
  std::vector<BYTE> record(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 256;
  const RGBQUAD* table = pictures.Info(index)->bmiColors;
  for (int i = 0; i < 256; ++i) {
    logical->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return CreatePalette(logical);
}

void MemcpyReference(benchmark::State& state, std::size_t bytesPerCopy, int copies) {
  // Filling both sets of buffers here touches their memory before the timing starts.
  std::vector<std::vector<BYTE>> from(copies, std::vector<BYTE>(bytesPerCopy, 0x5A));
  std::vector<std::vector<BYTE>> to(copies, std::vector<BYTE>(bytesPerCopy));
  for (auto _ : state) {
    for (int i = 0; i < copies; ++i) std::memcpy(to[i].data(), from[i].data(), bytesPerCopy);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytesPerCopy * copies);
}

}  // namespace win16
