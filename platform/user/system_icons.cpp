#include "user/system_icons.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "win16/windows.h"

namespace win16 {
namespace {

constexpr int kSize = 32;

struct Rgb {
  BYTE red, green, blue;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kNavy{0, 0, 128};

// A 32 × 32 picture, transparent until painted.
class Canvas {
 public:
  // The right and bottom edges are left out: Fill(2, 4, 30, 28) paints columns 2 to 29 and rows 4
  // to 27.
  void Fill(int left, int top, int right, int bottom, Rgb color) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Set(x, y, color);
    }
  }
  // A disc centred between pixels 15 and 16, as the platform's round icons are.
  void Disc(double radius, Rgb color) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The half-pixel centre makes the disc symmetric: with a radius of 15, row 15 is painted
        // from column 1 to column 30.
        const double dx = x - 15.5, dy = y - 15.5;
        if (dx * dx + dy * dy <= radius * radius) Set(x, y, color);
      }
    }
  }
  // A glyph of 5 × 7 cells ('#' painted), each cell `scale` pixels square, centred.
  void Glyph(const std::array<std::string_view, 7>& rows, int scale, Rgb color) {
    // At a scale of 3 the glyph is 15 by 21 pixels and starts at column 8, row 5, the halves being
    // rounded down.
    const int left = (kSize - 5 * scale) / 2, top = (kSize - 7 * scale) / 2;
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        if (rows[row][column] != '#') continue;
        Fill(left + column * scale, top + row * scale, left + (column + 1) * scale,
             top + (row + 1) * scale, color);
      }
    }
  }
  // Two thick diagonals across the middle.
  void Cross(int inset, Rgb color) {
    for (int y = inset; y < kSize - inset; ++y) {
      for (int x = inset; x < kSize - inset; ++x) {
        // Each diagonal is up to three pixels wide in a row; the second follows x + y = 31, the
        // mirror image of x = y.
        if (std::abs(x - y) <= 1 || std::abs(x + y - (kSize - 1)) <= 1) Set(x, y, color);
      }
    }
  }

  // The .ico file: one 24-bit image with its transparency mask, rows bottom first.
  std::vector<BYTE> IcoFile() const {
    constexpr std::size_t kColorRow = kSize * 3, kMaskRow = 4;
    constexpr std::size_t kIcoHeaderBytes = 22;  // the file's header and its one entry
    constexpr std::size_t kImageBytes =
        sizeof(BITMAPINFOHEADER) + kColorRow * kSize + kMaskRow * kSize;
    std::vector<BYTE> file;
    // Room for the whole file first: growing from empty makes GCC 12 warn falsely
    // (-Wstringop-overflow) on the inlined insert.
    file.reserve(kIcoHeaderBytes + kImageBytes);
    auto put = [&file](const auto& value) {
      const auto* bytes = reinterpret_cast<const BYTE*>(&value);
      file.insert(file.end(), bytes, bytes + sizeof(value));
    };
    put(WORD{0});
    put(WORD{1});
    put(WORD{1});
    put(BYTE{kSize});
    put(BYTE{kSize});
    put(WORD{0});  // colour count, reserved
    put(WORD{1});
    put(WORD{24});
    put(static_cast<DWORD>(kImageBytes));
    put(static_cast<DWORD>(kIcoHeaderBytes));
    put(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kSize, 2 * kSize, 1, 24, BI_RGB,
                         static_cast<DWORD>(kImageBytes - sizeof(BITMAPINFOHEADER)), 0, 0, 0, 0});
    for (int y = kSize - 1; y >= 0; --y) {
      for (int x = 0; x < kSize; ++x) {
        const Rgb color = painted_[y][x] ? colors_[y][x] : kBlack;
        file.insert(file.end(), {color.blue, color.green, color.red});
      }
    }
    for (int y = kSize - 1; y >= 0; --y) {
      DWORD bits = 0;
      for (int x = 0; x < kSize; ++x) {
        if (!painted_[y][x]) bits |= 0x80000000u >> x;
      }
      file.insert(file.end(), {static_cast<BYTE>(bits >> 24), static_cast<BYTE>(bits >> 16),
                               static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits)});
    }
    return file;
  }

 private:
  void Set(int x, int y, Rgb color) {
    // Points off the canvas are dropped, so a shape may reach past its edge.
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    colors_[y][x] = color;
    painted_[y][x] = true;
  }
  std::array<std::array<Rgb, kSize>, kSize> colors_{};
  std::array<std::array<bool, kSize>, kSize> painted_{};
};

constexpr std::array<std::string_view, 7> kExclamation = {"..#..", "..#..", "..#..", "..#..",
                                                          "..#..", ".....", "..#.."};
constexpr std::array<std::string_view, 7> kQuestion = {".###.", "#...#", "....#", "..##.",
                                                       "..#..", ".....", "..#.."};
constexpr std::array<std::string_view, 7> kInformation = {"..#..", ".....", ".##..", "..#..",
                                                          "..#..", "..#..", ".###."};

// An outlined disc with a sign on it.
Canvas Badge(Rgb face, Rgb sign, const std::array<std::string_view, 7>& glyph) {
  Canvas canvas;
  // The face is one pixel smaller in radius than the black disc beneath it, which leaves the
  // outline.
  canvas.Disc(15, kBlack);
  canvas.Disc(14, face);
  canvas.Glyph(glyph, 3, sign);
  return canvas;
}

}  // namespace

std::vector<BYTE> SystemIconFile(WORD id) {
  switch (id) {
    case 32512: {  // IDI_APPLICATION
      // A window: black frame, dark blue caption, white client area.
      Canvas canvas;
      canvas.Fill(2, 4, 30, 28, kBlack);
      canvas.Fill(3, 5, 29, 10, kNavy);
      // Starts at row 11, while the caption ends with row 9, so row 10 stays black as a line
      // between them.
      canvas.Fill(3, 11, 29, 27, kWhite);
      return canvas.IcoFile();
    }
    case 32513: {  // IDI_HAND
      Canvas canvas;
      canvas.Disc(15, kBlack);
      canvas.Disc(14, kRed);
      canvas.Cross(9, kWhite);
      return canvas.IcoFile();
    }
    case 32514:  // IDI_QUESTION
      return Badge(kWhite, kBlack, kQuestion).IcoFile();
    case 32515:  // IDI_EXCLAMATION
      return Badge(kYellow, kBlack, kExclamation).IcoFile();
    case 32516:  // IDI_ASTERISK
      return Badge(kBlue, kWhite, kInformation).IcoFile();
    default:
      // An unknown id gives an empty vector, not a blank icon.
      return {};
  }
}

}  // namespace win16
