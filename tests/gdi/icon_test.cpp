// Icons from .ico bytes: colours, mask transparency and inversion, and refusing bad files.
#include <cstring>
#include <functional>

#include "gdi/icon.h"
#include "gdi_fixture.h"

namespace win16 {
namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
// RGBQUAD stores blue first, so entry 1 is the red RGB(250, 10, 10) and entry 2 the blue RGB(10,
// 10, 250).
constexpr RGBQUAD kTable[] = {{0, 0, 0, 0}, {10, 10, 250, 0}, {250, 10, 10, 0}, {255, 255, 255, 0}};
constexpr int kInvertRow = 8;

// The picture every test icon shows: rows 0–7 masked black (transparent), row 8 masked white
// (inverted), below that colour 1 on the left half and colour 2 on the right.
int PictureIndex(int x, int y) {
  if (y < kInvertRow) return 0;
  if (y == kInvertRow) return 3;
  return x < 16 ? 1 : 2;
}
// A set mask bit keeps the screen pixel and combines it with the icon's colour: black leaves it as
// it was, white inverts it.
bool Masked(int, int y) {
  return y <= kInvertRow;
}

// Low byte first, the order .ico files use; Put32 builds on this, so its low word comes first too.
void Put16(std::vector<BYTE>& bytes, WORD value) {
  bytes.push_back(LOBYTE(value));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}
void Put32(std::vector<BYTE>& bytes, DWORD value) {
  Put16(bytes, LOWORD(value));
  Put16(bytes, HIWORD(value));
}

// Lays out the image in file order: header, colour table, colour rows, mask rows. The header's
// height is 64 for a picture of 32 rows because it counts the colour rows and the mask rows
// together.
std::vector<BYTE> ImageBits(int bits) {
  std::vector<BYTE> image;
  BITMAPINFOHEADER header{40, 32, 64, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
  image.resize(sizeof header);
  std::memcpy(image.data(), &header, sizeof header);
  // Only depths up to 8 bits have a table. It is written in full, 16 or 256 entries, since the
  // header's count of used colours is 0; entries past the fourth are filler that no pixel refers
  // to.
  if (bits <= 8) {
    for (int index = 0; index < (1 << bits); ++index) {
      RGBQUAD entry = index < 4 ? kTable[index] : RGBQUAD{1, 2, 3, 0};
      image.insert(image.end(), {entry.rgbBlue, entry.rgbGreen, entry.rgbRed, 0});
    }
  }
  // Rows are padded to whole 4-byte units: 16 bytes at 4 bits, 32 at 8, 96 at 24 and 128 at 32.
  std::size_t rowBytes = (32 * bits + 31) / 32 * 4;
  // A positive height means the rows are stored bottom-up, so the last row is written first; the
  // mask below follows the same order.
  for (int y = 31; y >= 0; --y) {
    std::vector<BYTE> row(rowBytes);
    for (int x = 0; x < 32; ++x) {
      int index = PictureIndex(x, y);
      if (bits <= 8) {
        int bit = x * bits;
        // The leftmost pixel takes the high bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 8 - 4
        // - 4 = 0, both into byte 0; at 8 bits the shift is 0 throughout.
        row[bit / 8] |= static_cast<BYTE>(index << (8 - bits - bit % 8));
      } else {
        // Copies blue, green and red. At 32 bits the step is four bytes, and the fourth stays 0
        // from the row's initialisation.
        std::memcpy(&row[x * (bits / 8)], &kTable[index], 3);
      }
    }
    image.insert(image.end(), row.begin(), row.end());
  }
  for (int y = 31; y >= 0; --y) {
    std::vector<BYTE> row(4);
    // One bit a pixel, with x = 0 in bit 7; 32 pixels fill the 4 bytes exactly, so there is no
    // padding.
    for (int x = 0; x < 32; ++x) row[x / 8] |= static_cast<BYTE>(Masked(x, y) << (7 - x % 8));
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

// An .ico file: a 16 × 16 entry first when `smallFirst`, then the 32 × 32 image.
std::vector<BYTE> IcoFile(int bits, bool smallFirst = false) {
  std::vector<BYTE> image = ImageBits(bits);
  WORD count = smallFirst ? 2 : 1;
  // The image follows a 6-byte header and 16 bytes for each entry: offset 22 with one entry, 38
  // with two.
  DWORD offset = 6 + 16 * count;
  std::vector<BYTE> file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, count);
  if (smallFirst) {
    file.insert(file.end(), {16, 16, 0, 0});
    Put16(file, 1);
    Put16(file, static_cast<WORD>(bits));
    Put32(file, 8);
    Put32(file, offset);  // not looked at: the 32 × 32 entry is the one used
  }
  file.insert(file.end(), {32, 32, 0, 0});
  Put16(file, 1);
  Put16(file, static_cast<WORD>(bits));
  Put32(file, static_cast<DWORD>(image.size()));
  Put32(file, offset);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

// What a test icon drawn at `at` on a green screen shows at (x, y), each of its pixels a square
// of `scale`: on an 8-bit screen colours go to the nearest static colour, at 24 bits they are
// exact; green is entry 250 at 8 bits, whose inverse is entry 5.
COLORREF ShownAt(int x, int y, POINT at, int scale, int screenBits) {
  const int iconX = (x - at.x) / scale, iconY = (y - at.y) / scale;
  const bool inside = x >= at.x && iconX < 32 && y >= at.y && iconY < 32;
  if (!inside || iconY < kInvertRow) return kGreen;
  if (iconY == kInvertRow) return screenBits == 8 ? RGB(128, 0, 128) : RGB(255, 0, 255);
  if (iconX < 16) return screenBits == 8 ? RGB(255, 0, 0) : RGB(250, 10, 10);
  return screenBits == 8 ? RGB(0, 0, 255) : RGB(10, 10, 250);
}

class GdiIcons : public GdiFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Draws the icon of `bits` at `at` on a green screen and compares every pixel.
  void DrawAndCompare(int bits, int screenBits, int scale, POINT at) {
    const int size = 80;
    Start(size, size, screenBits, scale);
    HDC screen = OpenScreen();
    RECT all{0, 0, size, size};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(screen, &all, green);
    std::vector<BYTE> file = IcoFile(bits, bits == 8);
    HICON icon = CreateIconFromIcoFile(file);
    ASSERT_NE(icon, 0) << bits << " bits";
    ASSERT_TRUE(DrawIcon(screen, at.x, at.y, icon));
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(ScreenColor(x, y), ShownAt(x, y, at, scale, screenBits))
            << bits << "-bit icon on " << screenBits << "-bit screen of scale " << scale << " at "
            << x << "," << y;
      }
    }
    DestroyIcon(icon);
    EXPECT_FALSE(DrawIcon(screen, 0, 0, icon)) << "destroyed";
  }
};

TEST_P(GdiIcons, DrawShowsColoursThroughTheMask) {
  for (int screenBits : {8, 24}) DrawAndCompare(GetParam(), screenBits, 1, POINT{4, 3});
}

// An icon has one size: a display of scale 2 shows each of its pixels as a square of four.
TEST_P(GdiIcons, AScaledDisplayStretchesThem) {
  DrawAndCompare(GetParam(), 24, 2, POINT{5, 3});
}

INSTANTIATE_TEST_SUITE_P(BitsPerPixel, GdiIcons, ::testing::Values(4, 8, 24, 32));

class GdiIconFiles : public GdiFixture {
 protected:
  void SetUp() override { Start(8, 8, 8); }
};

TEST_F(GdiIconFiles, EveryTruncationIsRefused) {
  std::vector<BYTE> file = IcoFile(4);
  // Tries each length from empty to one byte short. The whole file is accepted afterwards, which
  // shows that the missing bytes alone caused the refusals.
  for (std::size_t length = 0; length < file.size(); ++length) {
    // A copy of exactly that length, so that a read past it is a read past the allocation.
    std::vector<BYTE> cut(file.begin(), file.begin() + static_cast<long>(length));
    EXPECT_EQ(CreateIconFromIcoFile(cut), 0) << "cut at " << length << " of " << file.size();
  }
  EXPECT_NE(CreateIconFromIcoFile(file), 0);
}

TEST_F(GdiIconFiles, MalformedFilesAreRefused) {
  // Offsets in a file with one entry: the entry follows the 6-byte header and the image starts at
  // 6 + 16 = 22. Within the entry, +8 is the image's length and +12 its offset; additions to
  // kImage are BITMAPINFOHEADER field offsets.
  constexpr std::size_t kEntry = 6, kImage = 22;
  // The returned function runs after set16 has returned, so it must capture both arguments by
  // value.
  auto set16 = [](std::size_t at, WORD value) {
    return [=](std::vector<BYTE>& file) { std::memcpy(&file[at], &value, 2); };
  };
  auto set32 = [](std::size_t at, DWORD value) {
    return [=](std::vector<BYTE>& file) { std::memcpy(&file[at], &value, 4); };
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> spoil;
  };
  // Some values aim at 32-bit overflow. The 4-bit image is 40 + 64 + 512 + 128 = 744 bytes, so
  // offset 0xFFFFFFF0 plus that length wraps to 728, which lies inside the 766-byte file.
  // Likewise, 0xFFFFFFFF colours of 4 bytes wrap when multiplied. Others sit just past a limit,
  // such as 17 colours where 4 bits index 16.
  const Case cases[] = {
      {"a cursor file", set16(2, 2)},
      {"no images", set16(4, 0)},
      {"more images than the file holds", set16(4, 4000)},
      {"no 32 x 32 image", [](std::vector<BYTE>& file) { file[kEntry] = 16; }},
      {"image offset past the end", set32(kEntry + 12, 0xFFFFFFF0)},
      {"image length past the end", set32(kEntry + 8, 0x7FFFFFFF)},
      {"image shorter than its bits", set32(kEntry + 8, 100)},
      {"header size too small", set32(kImage, 12)},
      {"header size past the image", set32(kImage, 0x7FFFFFFF)},
      {"height not doubled", set32(kImage + 8, 32)},
      {"width not 32", set32(kImage + 4, 33)},
      {"two planes", set16(kImage + 12, 2)},
      {"odd bit count", set16(kImage + 14, 5)},
      {"compressed", set32(kImage + 16, BI_RLE4)},
      {"more colours than bits can index", set32(kImage + 32, 17)},
      {"a colour table reaching past the end", set32(kImage + 32, 0xFFFFFFFF)},
  };
  for (const Case& c : cases) {
    // A fresh valid file for each case, so the one changed field is what gets it refused.
    std::vector<BYTE> file = IcoFile(4);
    c.spoil(file);
    EXPECT_EQ(CreateIconFromIcoFile(file), 0) << c.what;
  }
}

}  // namespace
}  // namespace win16
