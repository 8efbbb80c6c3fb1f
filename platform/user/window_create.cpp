/*
 * Creates windows: finds the class, builds the window record and links it into the tree, then
 * sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in that order and shows the window when asked.
 * The record has its handle and its place in the z-order before the first message, so the
 * procedure can already use it. A handler may destroy the window, so the code holds on to the
 * handle and looks the window up again after a message before touching it.
 */
#include "user/layout_changes.h"
#include "user/nonclient.h"
#include "user/param_pointers.h"
#include "user/user_state.h"
#include "user/window_class.h"
#include "user/window_geometry.h"
#include "user/window_tree.h"

using namespace win16;

namespace {

// The window before any message: its class, styles, place in the tree and rectangle. Null when
// the parent it names does not exist.
Window* NewWindow(const WindowClass& windowClass, DWORD exStyle, DWORD style, const RECT& rect,
                  HWND parent, HMENU menu, HINSTANCE instance) {
  const bool child = (style & WS_CHILD) != 0;
  // A child needs a living parent. A top-level window may name none, but a stale handle fails it
  // too.
  if (child ? LookUpWindow(parent) == nullptr : (parent != 0 && !IsWindow(parent))) {
    return nullptr;
  }
  auto window = std::make_unique<Window>();
  // Points at the class without copying it, so the class must outlive the window.
  window->windowClass = &windowClass;
  // A window that is neither child nor popup is an overlapped window, which always has a caption.
  window->style = (style & (WS_CHILD | WS_POPUP)) ? style : (style | WS_CAPTION);
  // ShowWindow compares this bit with the request; were it already set, it would return early
  // without sending WM_SHOWWINDOW.
  window->style &= ~WS_VISIBLE;  // shown once created, when asked for
  window->exStyle = exStyle;
  window->parent = child ? parent : 0;
  // When a top-level window names a child as its parent, the top-level window holding that child
  // becomes the owner.
  window->owner = child ? 0 : TopLevelAncestor(parent);
  window->id = child ? menu : 0;
  window->instance = instance;
  window->rect = rect;
  window->client = rect;
  window->procedure = windowClass.procedure;
  window->extra.assign(static_cast<std::size_t>(windowClass.windowExtraBytes), 0);
  // The table takes ownership and hands out the handle, so the record learns it only afterwards.
  // LinkWindow needs it, since the z-order lists hold handles.
  const HWND handle = User().windows.Add(std::move(window));
  Window* made = LookUpWindow(handle);
  if (made == nullptr) return nullptr;
  made->handle = handle;
  LinkWindow(*made);
  return made;
}

// A window whose WM_NCCREATE failed never lived: it hears only WM_NCDESTROY.
void Discard(HWND handle) {
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  if (Window* window = LookUpWindow(handle)) {
    UnlinkWindow(*window);
    User().windows.Remove(handle);
  }
}

}  // namespace

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance,
                        param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
  if (Ctx().faults.Hit(Fault::CreateWindow)) return 0;
  const WindowClass* windowClass = FindWindowClass(className, instance);
  if (windowClass == nullptr) return 0;
  const RECT rect = RectFromSize(x, y, width, height);
  Window* window = NewWindow(*windowClass, exStyle, style, rect, parent, menu, instance);
  if (window == nullptr) return 0;
  const HWND handle = window->handle;

  // The sizes come from the finished rectangle, so a width of -5 arrives as 0. The style is the
  // caller's own, with WS_VISIBLE and without the added caption.
  CREATESTRUCT create{param,
                      instance,
                      menu,
                      parent,
                      static_cast<SHORT>(rect.bottom - rect.top),
                      static_cast<SHORT>(rect.right - rect.left),
                      rect.top,
                      rect.left,
                      static_cast<LONG>(style),
                      title,
                      className,
                      exStyle};
  PointerParam createParam(&create);
  if (SendMessage(handle, WM_NCCREATE, 0, createParam.value()) == 0) {
    Discard(handle);
    return 0;
  }
  const RECT client = CalculateClientRect(handle, rect);
  if (Window* made = LookUpWindow(handle)) made->client = client;
  // A refusal here comes after WM_NCCREATE succeeded, so the window goes through the full
  // DestroyWindow and hears WM_DESTROY too.
  if (SendMessage(handle, WM_CREATE, 0, createParam.value()) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  // A copy, because the WM_SIZE handler may move or destroy the window. A client area from (10,
  // 20) to (110, 70) sends 100 by 50, then the position 10, 20.
  const RECT placed = window->client;
  SendMessage(handle, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(placed.right - placed.left, placed.bottom - placed.top));
  SendMessage(handle, WM_MOVE, 0, MAKELPARAM(placed.left, placed.top));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  WindowLayoutChanged();
  return IsWindow(handle) ? handle : 0;
}
