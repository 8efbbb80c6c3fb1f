// Fonts rendered by FreeType from a freely licensed sans font of the system (Liberation Sans,
// or DejaVu Sans where it is missing), standing in for every face a program asks for. Glyphs
// are rendered without anti-aliasing, so text on an 8-bit screen has no grey pixels.
//
// The font files are opened once per process and the rendered glyphs kept with them: they
// depend on nothing but the file and the size, so a fresh platform can reuse them.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "gdi/gdi_state.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace win16 {

struct Glyph {
  int advance = 0;  // pixels from this character's pen position to the next one's
  int left = 0;     // from the pen position to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  std::vector<BYTE> ink;  // width × rows, top row first: 1 where the glyph sets the pixel
};

struct FontMetrics {
  int height = 0;  // the cell: ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // cell height less the character (em) height
  int externalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
};

// One face at one size.
class RenderedFont {
 public:
  // `pixelsPerEm` is the character height; `cellHeight`, when positive, is the cell height the
  // program asked for, which the metrics then report.
  RenderedFont(FT_FaceRec_* face, int pixelsPerEm, int cellHeight);
  ~RenderedFont();
  RenderedFont(const RenderedFont&) = delete;
  RenderedFont& operator=(const RenderedFont&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // The glyph of a character of the platform's 8-bit character set (Windows-1252).
  const Glyph& GlyphOf(BYTE character);
  int Width(std::string_view text);

 private:
  Glyph Render(BYTE character);

  FT_FaceRec_* face_;
  FT_SizeRec_* size_ = nullptr;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The rendered font that stands for `font`, or null when the system has no usable font file
// (said once on standard error).
RenderedFont* RenderedFontFor(const Font& font);

}  // namespace win16
