// How the colours of a DIB become pixels of the screen's format in one device context: the
// nearest colour of the palette realised there on a 4- or 8-bit screen, the colour itself on
// a 24- or 32-bit one.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "gdi/color_match.h"

namespace win16 {

struct DeviceContext;

class DeviceColors {
 public:
  // `colors[i]` is what entry i of the context's palette shows now, `pixels[i]` the system
  // entry it is realised to; on a true-colour screen `colors` are the palette's own colours and
  // `pixels` is empty. At least one colour.
  DeviceColors(int bitsPerPixel, std::vector<Rgb> colors, std::vector<BYTE> pixels);

  int bitsPerPixel() const { return bitsPerPixel_; }
  bool Indexed() const { return bitsPerPixel_ <= 8; }
  bool Describes(int bitsPerPixel, const std::vector<Rgb>& colors,
                 const std::vector<BYTE>& pixels) const {
    return bitsPerPixel == bitsPerPixel_ && colors == colors_ && pixels == pixels_;
  }

  // The device pixel for `color`, packed lowest byte first (B, G, R at true colour).
  DWORD Pixel(Rgb color);
  // pixels[i] = Pixel(colors[i]) for a whole colour table at once.
  void PixelsOf(std::span<const Rgb> colors, std::span<DWORD> pixels);
  // The device pixel of the palette's entry `index`; entry 0 for an index past its end.
  DWORD EntryPixel(WORD index) const;
  // Indexed screens only: the pixel of the nearest palette colour for any colour at once.
  const InverseColorMap& Inverse();

 private:
  int bitsPerPixel_;
  std::vector<Rgb> colors_;
  std::vector<BYTE> pixels_;
  std::optional<ColorMatcher> matcher_;
  std::optional<InverseColorMap> inverse_;
};

inline DWORD PackTrueColor(Rgb color) {
  return static_cast<DWORD>(color.blue) | static_cast<DWORD>(color.green) << 8 |
         static_cast<DWORD>(color.red) << 16;
}

// The device colours of the palette selected in `dc` as it is realised now; kept with the
// palette until its realised colours change.
DeviceColors& DeviceColorsOf(const DeviceContext& dc);

}  // namespace win16
