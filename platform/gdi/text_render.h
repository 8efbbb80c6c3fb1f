// Drawing one line of text with a context's font and colours.
#pragma once

#include <span>
#include <string_view>

#include "gdi/draw_target.h"
#include "gdi/font_cache.h"

namespace win16 {

// The text a call names: `length` bytes, or up to the terminating zero when negative.
inline std::string_view TextOf(LPCSTR text, int length) {
  if (text == nullptr) return {};
  if (length < 0) return text;
  return {text, static_cast<std::size_t>(length)};
}

// The font selected in `dc`, rendered; null when there is none to draw with.
RenderedFont* SelectedFont(const DeviceContext& dc);

// Draws `text` with its cell's top left corner at logical (x, y): the text colour, over the
// background colour when the background mode is opaque, underlined throughout for an
// underlined font and under each character whose entry in `underlined` is non-zero (`underlined`
// is empty or as long as `text`).
void DrawTextLine(DrawTarget& target, const DeviceContext& dc, RenderedFont& font, int x, int y,
                  std::string_view text, std::span<const BYTE> underlined);

}  // namespace win16
