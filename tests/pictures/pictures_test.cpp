// The committed pictures and icon, byte by byte: the layout the picture set and the icon
// loader read, and the colour tables the 8-bit screen depends on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "support/file_text.h"

namespace win16 {
namespace {

// Reads the committed bitmaps and the icon from the source tree and checks their bytes against
// numbers written out by hand. Field turns the bytes at an offset into a number, and the header
// tables drive it row by row. Size is asserted before any offset is read, since the later steps
// index straight into the bytes.
std::filesystem::path Resources() {
  return std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "resources";
}

// Reads a little-endian number by starting at its last byte and shifting down to the first: bytes
// 36 04 00 00 (hex) give 0x436, or 1078. The uint8_t cast keeps bytes of 0x80 and up from being
// sign-extended. At most 4 bytes fit the result, and at() throws past the end.
uint32_t Field(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes.at(at + size_t(i)));
  return value;
}

struct HeaderField {
  const char* name;
  size_t offset;
  int size;
  uint32_t value;
};

// The sizes depend on one another: 54 header bytes and 256 * 4 table bytes put the pixels at 1078,
// and 640 * 480 = 307200 pixel bytes bring the file to 308278.
constexpr HeaderField kPictureHeader[] = {
    {"file type", 0, 2, 'B' | 'M' << 8},
    {"file size", 2, 4, 308278},
    {"reserved", 6, 2, 0},
    {"reserved", 8, 2, 0},
    {"bits offset", 10, 4, 1078},
    {"header size", 14, 4, 40},
    {"width", 18, 4, 640},
    {"height", 22, 4, 480},
    {"planes", 26, 2, 1},
    {"bit count", 28, 2, 8},
    {"compression", 30, 4, 0},
    {"image size", 34, 4, 307200},
    {"horizontal resolution", 38, 4, 0},
    {"vertical resolution", 42, 4, 0},
    {"colours used", 46, 4, 256},
    {"colours important", 50, 4, 256},
};

constexpr size_t kPictureTable = 54;

// An unreadable file records a failure and yields an empty string, so callers must assert the size
// before they index.
std::string ReadPicture(int id) {
  auto path = Resources() / "pictures" / ("picture" + std::to_string(id) + ".bmp");
  std::optional<std::string> bytes = ReadFileText(path);
  EXPECT_TRUE(bytes) << path;
  return bytes.value_or("");
}

TEST(Pictures, EachHasTheStoredLayoutAndATableOfItsOwn) {
  std::set<std::string> tables;
  for (int id = 200; id <= 209; ++id) {
    std::string bytes = ReadPicture(id);
    ASSERT_EQ(bytes.size(), 308278u) << id;
    for (const HeaderField& field : kPictureHeader) {
      EXPECT_EQ(Field(bytes, field.offset, field.size), field.value) << id << " " << field.name;
    }
    std::string table = bytes.substr(kPictureTable, 1024);
    for (size_t entry = 0; entry < 256; ++entry) {
      EXPECT_EQ(table[entry * 4 + 3], 0) << id << " entry " << entry << " reserved byte";
    }
    // insert() reports false in second when an equal table is already in the set.
    EXPECT_TRUE(tables.insert(table).second) << id << "'s table repeats another's";
  }
}

// Picture 200's table is realised as the show's palette: with the 8-bit screen's static
// colours at their own places, every entry maps to the screen exactly.
TEST(Pictures, FirstTableHoldsTheStaticColoursInPlace) {
  struct Static {
    size_t entry;
    uint8_t red, green, blue;
  };
  // The entries are the first ten and the last ten of the 256.
  constexpr Static kStatic[] = {
      {0, 0, 0, 0},         {1, 128, 0, 0},     {2, 0, 128, 0},       {3, 128, 128, 0},
      {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},     {7, 192, 192, 192},
      {8, 192, 220, 192},   {9, 166, 202, 240}, {246, 255, 251, 240}, {247, 160, 160, 164},
      {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},     {251, 255, 255, 0},
      {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255},   {255, 255, 255, 255},
  };
  std::string bytes = ReadPicture(200);
  ASSERT_EQ(bytes.size(), 308278u);
  for (const Static& s : kStatic) {
    size_t at = kPictureTable + s.entry * 4;
    // The table stores blue, green, red, so the little-endian read leaves blue lowest: entry 9 is
    // F0 CA A6 in the file and 0xA6CAF0 here. Reading 3 bytes leaves out the reserved one.
    EXPECT_EQ(Field(bytes, at, 3), uint32_t(s.blue | s.green << 8 | s.red << 16))
        << "entry " << s.entry;
  }
}

TEST(Icon, HasOne32By32ImageOf256ColoursWithItsMask) {
  constexpr HeaderField kIcon[] = {
      {"reserved", 0, 2, 0},        {"type", 2, 2, 1},           {"image count", 4, 2, 1},
      {"width", 6, 1, 32},          {"height", 7, 1, 32},        {"colour count", 8, 1, 0},
      {"planes", 10, 2, 1},         {"bit count", 12, 2, 8},     {"image bytes", 14, 4, 2216},
      {"image offset", 18, 4, 22},  {"header size", 22, 4, 40},  {"bitmap width", 26, 4, 32},
      {"bitmap height", 30, 4, 64}, {"bitmap planes", 34, 2, 1}, {"bitmap bit count", 36, 2, 8},
      {"compression", 38, 4, 0},
  };
  std::optional<std::string> bytes = ReadFileText(Resources() / "icon100.ico");
  ASSERT_TRUE(bytes);
  // 22 bytes of directory plus 2216 of image: a 40-byte header, 1024 of colours, 1024 of pixels
  // and 128 of mask.
  ASSERT_EQ(bytes->size(), 2238u);
  for (const HeaderField& field : kIcon) {
    EXPECT_EQ(Field(*bytes, field.offset, field.size), field.value) << field.name;
  }
  // The AND mask, rows bottom first, one bit a pixel: the corners show the screen through and
  // the middle of the picture covers it.
  constexpr size_t kMask = 22 + 40 + 1024 + 1024;
  // A mask row is 32 bits, or 4 bytes, and the leftmost pixel is the highest bit. Pixel (16, 16)
  // is in stored row 15, byte 2, bit 7, which is 62 bytes into the mask.
  auto transparent = [&](int x, int y) {
    auto byte = uint8_t(bytes->at(kMask + size_t(31 - y) * 4 + size_t(x / 8)));
    return (byte >> (7 - x % 8) & 1) != 0;
  };
  EXPECT_TRUE(transparent(0, 0));
  EXPECT_TRUE(transparent(31, 31));
  EXPECT_FALSE(transparent(16, 16));
}

}  // namespace
}  // namespace win16
