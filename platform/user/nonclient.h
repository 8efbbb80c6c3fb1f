// The non-client area: frames and the caption bar in the Windows 3.1 look, where a point falls
// in them, and the client rectangle they leave.
#pragma once

#include "user/user_state.h"

namespace win16 {

enum class FrameKind : BYTE { None, Thin, Dialog, Thick };

FrameKind FrameOf(DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);

// The client rectangle that the frame and caption of a window of these styles leave inside
// `rect`, as the default WM_NCCALCSIZE gives it.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& rect);
// Asks the window (WM_NCCALCSIZE) for its client rectangle inside `rect`.
RECT CalculateClientRect(HWND window, const RECT& rect);

// The caption bar in screen coordinates, empty when the window has none.
RECT CaptionScreenRect(const Window& window);
// The default WM_NCHITTEST answer for a screen point.
LRESULT DefaultHitTest(HWND window, POINT point);
// Draws the frame and caption, in the active colours when the window looks active.
void PaintNonClient(HWND window);

}  // namespace win16
