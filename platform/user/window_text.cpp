// A window's text goes through its procedure, so that a control keeping its own text answers.
#include "user/param_pointers.h"
#include "user/user_state.h"

using namespace win16;

void SetWindowText(HWND window, LPCSTR text) {
  PointerParam param(text);
  SendMessage(window, WM_SETTEXT, 0, param.value());
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  PointerParam param(buffer);
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), param.value()));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}
