// The platform's default handling of window messages.
#include "kernel/text_buffers.h"
#include "user/control_paint.h"
#include "user/keyboard.h"
#include "user/nonclient.h"
#include "user/system_colors.h"
#include "user/user_state.h"
#include "user/window_tree.h"
#include "win16/windows.h"

using namespace win16;

namespace {

// The halves are read as signed, so a point left of or above the origin stays negative: 0xFFFF
// becomes -1, not 65535.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

void SetTitle(HWND handle, LPCSTR text) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  // A null pointer or an integer resource id is not text, so both give an empty title.
  window->title = text != nullptr && !IS_INTRESOURCE(text) ? text : "";
  if (HasCaption(window->style)) PaintNonClient(handle);
}

// A child asks its parent first, so that a dialog can choose the cursor over its controls.
LRESULT SetCursorFor(HWND handle, WPARAM wParam, LPARAM lParam) {
  const Window* window = LookUpWindow(handle);
  if (window->IsChild() && SendMessage(window->parent, WM_SETCURSOR, wParam, lParam) != 0) {
    return TRUE;
  }
  const auto hit = static_cast<SHORT>(LOWORD(lParam));
  // For HTERROR the high word, which holds the mouse message, decides: a button press beeps, a
  // plain move stays silent.
  if (hit == HTERROR) {
    if (IsButtonDown(HIWORD(lParam))) MessageBeep(0);
    return FALSE;
  }
  if (hit != HTCLIENT) {
    SetCursor(LoadCursor(0, IDC_ARROW));
    return TRUE;
  }
  // The parent's handler may have destroyed this window, so the earlier pointer cannot be used
  // again.
  window = LookUpWindow(handle);
  if (window == nullptr || window->windowClass->cursor == 0) return FALSE;
  SetCursor(window->windowClass->cursor);
  return TRUE;
}

LRESULT MouseActivate(HWND handle, WPARAM wParam, LPARAM lParam) {
  const Window* window = LookUpWindow(handle);
  if (window->IsChild()) {
    // A parent that passes the message on to DefWindowProc asks its own parent in turn, so the
    // outermost window has the first say. A nonzero answer ends the search.
    const LRESULT parentAnswer = SendMessage(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
    if (parentAnswer != 0) return parentAnswer;
  }
  return MA_ACTIVATE;
}

LRESULT EraseBackground(HWND handle, HDC dc) {
  const Window* window = LookUpWindow(handle);
  const HBRUSH brush = ResolveClassBrush(window->windowClass->background);
  // Without a class brush the answer 0 says that nothing was erased.
  if (brush == 0) return 0;
  RECT client;
  GetClientRect(handle, &client);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT SystemCommand(HWND handle, WPARAM command) {
  // The low four bits of a system command are not part of its code, so 0xF063 still counts as
  // SC_CLOSE, 0xF060.
  if ((command & 0xFFF0) == SC_CLOSE) SendMessage(handle, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(handle);
  // A handle that is no longer a window gets 0 for every message, so the cases below can rely on
  // window at their start.
  if (window == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      if (const CREATESTRUCT* create = CreateStructFromParam(lParam)) {
        SetTitle(handle, create->lpszName);
      }
      return TRUE;
    case WM_NCCALCSIZE:
      // The rectangle comes in as the whole window and is overwritten with its client area.
      if (auto* rect = static_cast<RECT*>(PointerFromParam(lParam))) {
        *rect = DefaultClientRect(window->style, window->exStyle, *rect);
      }
      return 0;
    case WM_NCHITTEST:
      return DefaultHitTest(handle, PointOf(lParam));
    case WM_NCPAINT:
      PaintNonClient(handle);
      return 0;
    case WM_NCACTIVATE:
      // The look is stored before painting, which draws from it. TRUE agrees to the change, so a
      // window that leaves this message to the default never refuses to be deactivated.
      window->activeLook = wParam != 0;
      PaintNonClient(handle);
      return TRUE;
    case WM_NCLBUTTONDBLCLK:
      if (static_cast<LRESULT>(wParam) == HTSYSMENU) {
        // Closing goes through WM_SYSCOMMAND and then WM_CLOSE, so the window can step in at
        // either message.
        SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
      }
      return 0;
    case WM_ACTIVATE:
      // Only a window gaining the activation takes the focus; one losing it must not pull it back.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(handle);
      return 0;
    case WM_MOUSEACTIVATE:
      return MouseActivate(handle, wParam, lParam);
    case WM_SETCURSOR:
      return SetCursorFor(handle, wParam, lParam);
    case WM_ERASEBKGND:
      return EraseBackground(handle, wParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The empty pair marks the area as painted; without it WM_PAINT would keep coming.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(handle, wParam);
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & kKeyContextAlt)) {
        // The key arrives at the window with the focus, often a control, but the command is meant
        // for the top-level window around it.
        SendMessage(TopLevelAncestor(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_GETTEXT:
      return CopyTextCut(window->title, static_cast<LPSTR>(PointerFromParam(lParam)), wParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->title.size());
    case WM_SETTEXT:
      SetTitle(handle, static_cast<LPCSTR>(PointerFromParam(lParam)));
      return TRUE;
    case WM_CTLCOLOR:
      // Reached when a parent leaves its controls' colours to the default: wParam is the context,
      // and the high word of lParam the kind of control.
      return DefaultControlColors(wParam, HIWORD(lParam));
    default:
      return 0;
  }
}
