// The DIB conversion against ImageMagick: BMP files of every kind, written by ImageMagick or
// made from its files here, are rendered by brindlemark-dib-render and read by ImageMagick, and
// the two pictures must agree pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/file_text.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;

// The fields lie at offsets such as 10 and 18, which are not aligned for a DWORD, so the bytes are
// copied. BMP numbers are little-endian, and the copy relies on the host being so too.
DWORD Read32(const std::string& bytes, std::size_t at) {
  DWORD value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

void Write32(std::string& bytes, std::size_t at, DWORD value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// An uncompressed info-header BMP's pieces, to make other kinds from it.
struct Bmp {
  std::string head;               // file header, info header and colour table
  std::vector<std::string> rows;  // bottom row first, each padded as stored
  int width;
  int bitsPerPixel;
};

// Takes the pixel offset, width, height and bit count from offsets 10, 18, 22 and 28. It expects a
// positive height, that is rows stored bottom first, and pixels that are not compressed.
Bmp Split(const std::string& file) {
  Bmp bmp;
  const DWORD bitsAt = Read32(file, 10);
  bmp.head = file.substr(0, bitsAt);
  bmp.width = static_cast<int>(Read32(file, 18));
  const int height = static_cast<int>(Read32(file, 22));
  // Only two bytes are stored in the file; the mask on the next line clears the upper half of the
  // int, which this copy leaves unset.
  std::memcpy(&bmp.bitsPerPixel, file.data() + 28, 2);
  bmp.bitsPerPixel &= 0xFFFF;
  // Rows are padded to whole 4-byte units: 70 pixels of 24 bits are 210 bytes and take 212, and 70
  // pixels of 4 bits are 35 bytes and take 36.
  const std::size_t stride = (bmp.width * bmp.bitsPerPixel + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) bmp.rows.push_back(file.substr(bitsAt + y * stride, stride));
  return bmp;
}

// Puts new pixel data behind the old head and corrects the fields that depend on it: file size,
// compression and data size. The head keeps its length, so the pixel offset stored in it still
// holds.
std::string Joined(const Bmp& bmp, const std::string& bits, DWORD compression) {
  std::string file = bmp.head + bits;
  Write32(file, 2, static_cast<DWORD>(file.size()));
  Write32(file, 30, compression);
  Write32(file, 34, static_cast<DWORD>(bits.size()));
  return file;
}

// The same picture with its rows stored top row first.
std::string TopDown(const std::string& file) {
  Bmp bmp = Split(file);
  std::string bits;
  for (auto row = bmp.rows.rbegin(); row != bmp.rows.rend(); ++row) bits += *row;
  std::string turned = Joined(bmp, bits, 0);
  // A negative height is how a BMP says that its top row comes first; 46 rows are written as -46.
  Write32(turned, 22, static_cast<DWORD>(-static_cast<int>(bmp.rows.size())));
  return turned;
}

// The same picture run-length encoded (8 or 4 bits): odd rows as runs of equal pixels, even
// rows as literal stretches, so that both kinds of data are read.
std::string RunLength(const std::string& file) {
  Bmp bmp = Split(file);
  const bool fourBit = bmp.bitsPerPixel == 4;
  auto pixel = [&](const std::string& row, int x) -> BYTE {
    const BYTE byte = static_cast<BYTE>(row[fourBit ? x / 2 : x]);
    // With 4 bits per pixel a byte holds two pixels, the left one in the high half.
    return fourBit ? (x % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
  };
  std::string bits;
  auto runs = [&](const std::string& row) {
    for (int x = 0; x < bmp.width;) {
      // The run length has to fit one byte, so a longer stretch of one colour is split after 255
      // pixels.
      int run = 1;
      while (x + run < bmp.width && run < 255 && pixel(row, x + run) == pixel(row, x)) ++run;
      const BYTE value = pixel(row, x);
      bits += static_cast<char>(run);
      // A 4-bit run alternates between the two halves of its byte, so both get the same colour: 5
      // becomes 0x55.
      bits += static_cast<char>(fourBit ? value << 4 | value : value);
      x += run;
    }
  };
  // The picture is at least 3 pixels wide, the least a literal stretch holds.
  auto literal = [&](const std::string& row) {
    for (int x = 0; x < bmp.width;) {
      // A literal stretch is a zero byte, a count and the pixels. Counts 0, 1 and 2 after the zero
      // are commands instead, so a stretch must hold at least three pixels. A row of 70 goes out
      // as one stretch.
      const int count = std::min(254, bmp.width - x);
      std::string stretch;
      for (int i = 0; i < count; ++i) {
        const BYTE value = pixel(row, x + i);
        if (!fourBit) stretch += static_cast<char>(value);
        // The even pixel opens a new byte in its high half, and the odd pixel after it fills the
        // low half.
        if (fourBit && i % 2 == 0) stretch += static_cast<char>(value << 4);
        if (fourBit && i % 2 == 1) stretch.back() = static_cast<char>(stretch.back() | value);
      }
      // Stretches are padded to an even number of bytes: 70 pixels of 4 bits fill 35 bytes and get
      // one more, while the count stays 70.
      if (stretch.size() % 2 == 1) stretch += '\0';
      // The explicit length is needed, as a string made from "\0" alone would be empty.
      bits += std::string("\0", 1) + static_cast<char>(count) + stretch;
      x += count;
    }
  };
  for (std::size_t y = 0; y < bmp.rows.size(); ++y) {
    y % 2 == 0 ? literal(bmp.rows[y]) : runs(bmp.rows[y]);
    // Zero, zero ends a row; zero, one below ends the picture.
    bits += std::string("\0\0", 2);
  }
  bits += std::string("\0\1", 2);
  // In the header, compression 1 means run lengths of 8-bit pixels and 2 those of 4-bit pixels.
  return Joined(bmp, bits, fourBit ? 2 : 1);
}

// Writes ImageMagick's built-in rose picture to the folder in the given format and returns the
// file's bytes. A failed command is recorded without stopping the test; if no file was written the
// result is empty.
std::string Convert(const TempDir& folder, const std::string& name,
                    const std::vector<std::string>& options) {
  std::vector<std::string> command = {"convert", "rose:"};
  command.insert(command.end(), options.begin(), options.end());
  // NAME is FORMAT:FILE; the format comes first on the command line.
  const std::size_t colon = name.find(':');
  const std::string file = name.substr(colon + 1);
  command.push_back(name.substr(0, colon + 1) + (folder / file).string());
  CommandResult result = RunCommand(command);
  EXPECT_EQ(result.status, 0) << result.err;
  return ReadFileText(folder / file).value_or("");
}

TEST(DibOracle, EveryKindOfBmpLooksAsImageMagickReadsIt) {
  if (!OnPath("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  TempDir folder("oracle");
  // At most 16 colours fit 4 bits per pixel, while up to 200 call for 8, so the two lists lead to
  // different bit depths.
  const std::vector<std::string> palette16 = {"-colors", "16",        "-type",
                                              "palette", "-compress", "none"};
  const std::vector<std::string> palette256 = {"-colors", "200",       "-type",
                                               "palette", "-compress", "none"};
  // These three are kept because the run-length and top-down variants are made from them as well
  // as being tested directly.
  const std::string bits8 = Convert(folder, "BMP3:p8.bmp", palette256);
  const std::string bits4 = Convert(folder, "BMP3:p4.bmp", palette16);
  const std::string bits24 = Convert(folder, "BMP3:t24.bmp", {"-type", "truecolor"});
  struct Variant {
    std::string name;
    std::string file;
  };
  const std::vector<Variant> variants = {
      {"1 bit", Convert(folder, "BMP3:v1.bmp", {"-monochrome"})},
      {"4 bits", bits4},
      {"8 bits", bits8},
      {"RLE4", RunLength(bits4)},
      {"RLE8", RunLength(bits8)},
      {"16 bits, bit fields, V5 header",
       Convert(folder, "BMP:v16.bmp", {"-define", "bmp:subtype=RGB565"})},
      {"24 bits", bits24},
      {"32 bits, bit fields, V5 header", Convert(folder, "BMP:v32.bmp", {"-alpha", "set"})},
      {"32 bits, info header",
       Convert(folder, "BMP3:i32.bmp", {"-alpha", "set", "-define", "bmp3:alpha=true"})},
      {"8 bits, core header", Convert(folder, "BMP2:c8.bmp", palette256)},
      {"24 bits, core header", Convert(folder, "BMP2:c24.bmp", {"-type", "truecolor"})},
      {"24 bits, V5 header", Convert(folder, "BMP:v24.bmp", {"-type", "truecolor"})},
      {"24 bits, top-down rows", TopDown(bits24)},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    // Stops at a variant whose file is missing or has no more than a file header. An ASSERT leaves
    // the whole test, so the variants after it are not tried.
    ASSERT_GT(variant.file.size(), kFileHeaderBytes);
    // The variants share the same three file names, so after a failure the folder holds the files
    // of the latest one.
    WriteFileText(folder / "in.bmp", variant.file);
    CommandResult ours = RunCommand(
        {BRINDLEMARK_DIB_RENDER, (folder / "in.bmp").string(), (folder / "ours.png").string()});
    ASSERT_EQ(ours.status, 0) << ours.err;
    // Transparency is switched off and PNG24 forces plain RGB, so that only colours are compared.
    CommandResult theirs = RunCommand({"convert", (folder / "in.bmp").string(), "-alpha", "off",
                                       ("PNG24:" + (folder / "theirs.png").string())});
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    std::string error;
    std::optional<RgbImage> mine = ReadPng(folder / "ours.png", error);
    std::optional<RgbImage> reference = ReadPng(folder / "theirs.png", error);
    ASSERT_TRUE(mine && reference) << error;
    ASSERT_EQ(mine->width, reference->width);
    ASSERT_EQ(mine->height, reference->height);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pictures' bytes.
    EXPECT_TRUE(mine->bytes == reference->bytes);
  }
}

}  // namespace
}  // namespace win16
