// Drawing shared by the dialog controls: the colours a parent chooses for them, the push
// button's three-dimensional frame, text that greys when disabled, and the scopes that hand
// back what painting borrows.
#pragma once

#include <string_view>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16 {

// The brush of a system colour, made once and kept for the platform's life: a WM_CTLCOLOR answer
// must outlive the message that asked for it.
HBRUSH SystemColorBrush(int colorIndex);

// The colours a control of `kind` (CTLCOLOR_*) paints with: its parent's WM_CTLCOLOR answer, set
// in `dc`, or the platform's own when the parent picks none. Returns the background brush.
HBRUSH PrepareControlColors(HWND control, HDC dc, WORD kind);

// The platform's own answer to WM_CTLCOLOR: window text on the window colour, the look of a
// Windows 3.1 dialog.
HBRUSH DefaultControlColors(HDC dc, WORD kind);

// BeginPaint and EndPaint around one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return paint_.hdc; }
  const RECT& client() const { return client_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  RECT client_{};
};

// An object selected into a context for a scope, the previous one put back after.
class SelectionScope {
 public:
  SelectionScope(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != 0 ? SelectObject(dc, object) : 0) {}
  ~SelectionScope() {
    if (previous_ != 0) SelectObject(dc_, previous_);
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window's context with a font selected, for measuring text outside WM_PAINT.
class WindowFontDC {
 public:
  WindowFontDC(HWND window, HFONT font);
  ~WindowFontDC();
  WindowFontDC(const WindowFontDC&) = delete;
  WindowFontDC& operator=(const WindowFontDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ previousFont_;
};

// The width of one line of the standard look: a pixel, or on a scaled display the scale's
// pixels (SM_CXBORDER).
int LookLine();

// A frame `width` pixels thick drawn inward from `rect` with `brush`.
void FrameInward(HDC dc, const RECT& rect, HBRUSH brush, int width);

// `rect` moved in by `by` pixels on every side.
RECT Inset(const RECT& rect, int by);

enum class ButtonFrame : BYTE { Plain, Default };
enum class ButtonPress : BYTE { Up, Down };

// Draws a push button over `rect`: the corners in `background`, a black border with its corner
// pixels left out so it looks rounded (twice as thick on the default button), white and dark
// grey bevels round a grey face, or a flat face with a shadow along the top and left while it is
// held down. Returns the rectangle for the button's text.
RECT DrawPushButton(HDC dc, const RECT& rect, ButtonFrame frame, ButtonPress press,
                    HBRUSH background);

enum class TextTone : BYTE { Normal, Greyed };

// Draws `text` in `rect` with DrawText's `format`, transparently, in the colour already set in
// `dc` or greyed. Returns the rectangle the text takes.
RECT DrawControlText(HDC dc, std::string_view text, const RECT& rect, UINT format, TextTone tone);

// The font a control draws with: the one WM_SETFONT gave, or the system font.
HFONT ControlFontOrSystem(HFONT font);

}  // namespace win16
