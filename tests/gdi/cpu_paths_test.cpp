// Every CPU path converts DIBs into the same bytes: random DIBs of every format, on indexed and
// true-colour screens, each compared with what the plain x86-64 path makes of it.
#include <gtest/gtest.h>

#include <random>

#include "core/cpu_path.h"
#include "dib_fixture.h"
#include "palette_support.h"

namespace win16 {
namespace {

// Keeps the low eight bits of each number drawn, so a generator with the same seed gives the same
// bytes.
std::vector<BYTE> RandomBytes(std::mt19937& random, std::size_t count) {
  std::vector<BYTE> bytes(count);
  for (BYTE& byte : bytes) byte = static_cast<BYTE>(random());
  return bytes;
}

// Valid run-length data: each row a mix of runs and literals of random colours that fills it
// exactly, then the end of the bitmap.
std::vector<BYTE> RandomRuns(std::mt19937& random, int width, int height, int bitsPerPixel) {
  std::vector<BYTE> data;
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width;) {
      // A piece covers 1 to 9 pixels but never more than the row has left, which is how the rows
      // come out exactly full.
      int count = std::min<int>(width - x, 1 + random() % 9);
      // A literal needs at least three pixels: after a zero byte the counts 0, 1 and 2 are escapes
      // for the end of the line, the end of the bitmap and a move.
      if (count >= 3 && random() % 2 == 0) {
        // Two 4-bit pixels share a byte, so 5 pixels take 3 bytes.
        int bytes = bitsPerPixel == 8 ? count : (count + 1) / 2;
        data.insert(data.end(), {0, static_cast<BYTE>(count)});
        std::vector<BYTE> literal = RandomBytes(random, bytes);
        data.insert(data.end(), literal.begin(), literal.end());
        // Literals are padded to an even number of bytes; without the extra zero the next piece
        // would be read one byte off.
        if (bytes % 2 != 0) data.push_back(0);
      } else {
        // In the 4-bit format the second byte holds two colours, which alternate along the run.
        data.insert(data.end(), {static_cast<BYTE>(count), static_cast<BYTE>(random())});
      }
      x += count;
    }
    data.insert(data.end(), {0, 0});
  }
  data.insert(data.end(), {0, 1});
  return data;
}

TestDib RandomDib(std::mt19937& random, WORD bitsPerPixel, DWORD compression) {
  LONG width = 1 + random() % 150;
  LONG height = 1 + random() % 9;
  // A negative height makes the rows run from the top down. Only uncompressed DIBs get one here,
  // as run-length data has to be stored from the bottom up.
  TestDib dib(width, random() % 3 == 0 && compression == BI_RGB ? -height : height, bitsPerPixel);
  dib.Compression(compression);
  if (bitsPerPixel <= 8) {
    int colors = 1 << bitsPerPixel;
    dib.ColorsUsed(colors).Table(RandomBytes(random, 4 * colors));
  }
  if (compression == BI_BITFIELDS) {
    // At 16 bits the channels have 5, 6 and 5 bits. At 32 bits they have 10 each, more than a
    // byte, so the conversion has to drop bits.
    dib.Masks(bitsPerPixel == 16 ? std::vector<DWORD>{0xF800, 0x07E0, 0x001F}
                                 : std::vector<DWORD>{0x000003FF, 0x000FFC00, 0x3FF00000});
  }
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    return dib.Bits(RandomRuns(random, width, height, bitsPerPixel));
  }
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which (120 + 31) / 32 * 4 rounds
  // up to 16 bytes.
  std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return dib.Bits(RandomBytes(random, rowBytes * height));
}

struct Format {
  WORD bitsPerPixel;
  DWORD compression;
};

constexpr Format kFormats[] = {{1, BI_RGB},  {4, BI_RGB},       {8, BI_RGB},        {4, BI_RLE4},
                               {8, BI_RLE8}, {16, BI_RGB},      {16, BI_BITFIELDS}, {24, BI_RGB},
                               {32, BI_RGB}, {32, BI_BITFIELDS}};

class CpuPaths : public DibFixture {
 protected:
  // Puts back the path that was active before the test, so that the choice does not leak into
  // later tests.
  ~CpuPaths() override { UseCpuPath(original_); }

  // The device pixels of every DIB on a fresh screen of `bitsPerPixel` with a palette of
  // random colours realised, converted on `path`.
  std::vector<std::vector<DWORD>> Convert(int bitsPerPixel, const std::vector<TestDib>& dibs,
                                          CpuPath path) {
    UseCpuPath(path);
    // The screen is started anew for each path, so no palette or pixels of the run before can
    // influence the result.
    StopPlatform();
    Start(64, 64, bitsPerPixel);
    // The fixed seed gives each path the same palette; with different ones the pixels would differ
    // for reasons that have nothing to do with the path.
    std::mt19937 random(11);
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < 236; ++i) {
      entries.push_back({BYTE(random()), BYTE(random()), BYTE(random()), 0});
    }
    HPALETTE palette = MakePalette(entries);
    HDC dc = OpenScreen();
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    std::vector<std::vector<DWORD>> converted;
    for (const TestDib& dib : dibs) {
      // This is the fixture's own overload for one DIB; the using declaration below keeps it from
      // being hidden by this method.
      HBITMAP bitmap = Convert(dc, dib);
      EXPECT_NE(bitmap, 0);
      converted.push_back(Pixels(bitmap));
      DeleteObject(bitmap);
    }
    ReleaseDC(0, dc);
    return converted;
  }
  using DibFixture::Convert;

  // Set when the fixture is built, before a test body can switch the path.
  CpuPath original_ = ActiveCpuPath();
};

TEST_F(CpuPaths, EveryPathConvertsRandomDibsOfEveryFormatAlike) {
  // A fixed seed makes a failing DIB come back under the same index in the next run.
  std::mt19937 random(2026);
  std::vector<TestDib> dibs;
  for (const Format& format : kFormats) {
    for (int i = 0; i < 6; ++i)
      dibs.push_back(RandomDib(random, format.bitsPerPixel, format.compression));
  }
  // One DIB with the old 12-byte header, whose colour table has three bytes an entry instead of
  // four. Its rows of 200 bytes are a multiple of four and need no padding. With six of each of
  // the ten formats that makes 61 DIBs.
  dibs.push_back(TestDib(200, 3, 8)
                     .HeaderBytes(12)
                     .Table(RandomBytes(random, 3 * 256))
                     .Bits(RandomBytes(random, 200 * 3)));
  for (int bitsPerPixel : {4, 8, 24, 32}) {
    // The reference is made again for each screen depth, because device pixels can only be
    // compared between screens of the same depth.
    std::vector<std::vector<DWORD>> plain = Convert(bitsPerPixel, dibs, CpuPath::Scalar);
    for (CpuPath path : SupportedCpuPaths()) {
      std::vector<std::vector<DWORD>> converted = Convert(bitsPerPixel, dibs, path);
      for (std::size_t i = 0; i < dibs.size(); ++i) {
        ASSERT_EQ(converted[i], plain[i])
            << CpuPathName(path) << " on a " << bitsPerPixel << "-bit screen, DIB " << i << " of "
            << dibs[i].bitsPerPixel << " bits, compression " << dibs[i].compression;
      }
    }
  }
}

}  // namespace
}  // namespace win16
