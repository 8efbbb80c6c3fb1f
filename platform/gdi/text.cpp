// Text colours and modes, TextOut and text measurement.
#include <utility>

#include "gdi/text_render.h"

namespace win16 {
namespace {

// The line is one device pixel high and lies one row below the baseline, held to the cell's last
// row when the font has no room there: ascent 12 and height 16 give row 13, but height 13 gives
// row 12.
void Underline(DrawTarget& target, const FontMetrics& metrics, int left, int right, int top,
               DWORD pixel) {
  int y = top + std::min(metrics.ascent + 1, metrics.height - 1);
  target.Fill({left, y, right, y + 1}, pixel, PixelOp::Copy);
}

// `glyph.top` counts upwards from the baseline, hence the subtraction. The ink is stored row by
// row, one byte a pixel, and a non-zero byte plots the full colour; zero bytes leave the target as
// it was, so the background shows through.
void DrawGlyph(DrawTarget& target, const Glyph& glyph, int penX, int baseline, DWORD pixel) {
  int left = penX + glyph.left;
  int top = baseline - glyph.top;
  for (int row = 0; row < glyph.rows; ++row) {
    const BYTE* ink = glyph.ink.data() + row * glyph.width;
    for (int column = 0; column < glyph.width; ++column) {
      if (ink[column] != 0) target.Plot(left + column, top + row, pixel, PixelOp::Copy);
    }
  }
}

}  // namespace

RenderedFont* SelectedFont(const DeviceContext& dc) {
  const Font* font = FindGdiObject<Font>(dc.font);
  return font == nullptr ? nullptr : RenderedFontFor(*font);
}

void DrawTextLine(DrawTarget& target, const DeviceContext& dc, RenderedFont& font, int x, int y,
                  std::string_view text, std::span<const BYTE> underlined) {
  const FontMetrics& metrics = font.Metrics();
  // Only the origin goes through the logical mapping; widths, heights and advances are added to it
  // as device pixels.
  int left = target.DeviceX(x);
  int top = target.DeviceY(y);
  int width = font.Width(text);
  // The background has to go down before the glyphs and underlines, or it would cover them.
  if (dc.backgroundMode == OPAQUE) {
    target.Fill({left, top, left + width, top + metrics.height},
                ColorToDevice(dc, dc.backgroundColor), PixelOp::Copy);
  }
  DWORD ink = ColorToDevice(dc, dc.textColor);
  const Font* selected = FindGdiObject<Font>(dc.font);
  if (selected != nullptr && selected->underline) {
    Underline(target, metrics, left, left + width, top, ink);
  }
  int penX = left;
  for (std::size_t index = 0; index < text.size(); ++index) {
    // The cast gives a character code of 0 to 255 even where char is signed: byte 0xE9 becomes
    // 233, not -23.
    const Glyph& glyph = font.GlyphOf(static_cast<BYTE>(text[index]));
    DrawGlyph(target, glyph, penX, top + metrics.ascent, ink);
    // The size test comes first, so an empty span, as TextOut passes, is never indexed.
    if (index < underlined.size() && underlined[index] != 0) {
      Underline(target, metrics, penX, penX + glyph.advance, top, ink);
    }
    penX += glyph.advance;
  }
}

}  // namespace win16

using namespace win16;

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* context = FindDC(dc);
  // 0 is also the value of black, so the result alone does not tell an unknown context from a
  // previous black.
  if (context == nullptr) return 0;
  return std::exchange(context->textColor, color);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  return std::exchange(context->backgroundColor, color);
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = FindDC(dc);
  // Any other mode leaves the context unchanged. 0 is neither mode, so here it can only mean
  // failure.
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(context->backgroundMode, mode);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  const DeviceContext* context = FindDrawableDC(dc);
  if (context == nullptr) return FALSE;
  RenderedFont* font = SelectedFont(*context);
  if (font == nullptr) return FALSE;
  DrawTarget target(*context);
  // A null `text` becomes an empty line, which still counts as success.
  DrawTextLine(target, *context, *font, x, y, TextOf(text, length), {});
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int length) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  RenderedFont* font = SelectedFont(*context);
  if (font == nullptr) return 0;
  int width = font->Width(TextOf(text, length));
  // The width goes in the low word and the height in the high word: 100 by 16 gives 0x00100064.
  return static_cast<DWORD>(
      MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font->Metrics().height)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  const DeviceContext* context = FindDC(dc);
  // Every failure returns before the first field is written, leaving the caller's structure
  // untouched.
  if (context == nullptr || metrics == nullptr) return FALSE;
  RenderedFont* font = SelectedFont(*context);
  if (font == nullptr) return FALSE;
  const FontMetrics& measured = font->Metrics();
  metrics->tmHeight = static_cast<SHORT>(measured.height);
  metrics->tmAscent = static_cast<SHORT>(measured.ascent);
  metrics->tmDescent = static_cast<SHORT>(measured.descent);
  metrics->tmInternalLeading = static_cast<SHORT>(measured.internalLeading);
  metrics->tmExternalLeading = static_cast<SHORT>(measured.externalLeading);
  metrics->tmAveCharWidth = static_cast<SHORT>(measured.averageWidth);
  metrics->tmMaxCharWidth = static_cast<SHORT>(measured.maxWidth);
  return TRUE;
}
