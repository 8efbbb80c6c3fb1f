// The numbers a program reads and writes on a window: the platform's own at negative offsets,
// the class's window extra bytes at offsets from 0.
#include <cstring>

#include "user/user_state.h"

using namespace win16;

namespace {

// The extra bytes from `offset` when `size` of them lie inside the window's share, else null.
BYTE* ExtraBytes(HWND handle, int offset, std::size_t size) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || offset < 0 ||
      static_cast<std::size_t>(offset) + size > window->extra.size()) {
    return nullptr;
  }
  return window->extra.data() + offset;
}

template <class T>
T ReadExtra(HWND handle, int offset) {
  T value = 0;
  if (const BYTE* bytes = ExtraBytes(handle, offset, sizeof(T)))
    std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
T WriteExtra(HWND handle, int offset, T value) {
  T previous = 0;
  if (BYTE* bytes = ExtraBytes(handle, offset, sizeof(T))) {
    std::memcpy(&previous, bytes, sizeof(T));
    std::memcpy(bytes, &value, sizeof(T));
  }
  return previous;
}

}  // namespace

WORD GetWindowWord(HWND handle, int offset) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  switch (offset) {
    case GWW_HINSTANCE:
      return window->instance;
    case GWW_HWNDPARENT:
      return GetParent(handle);
    case GWW_ID:
      return window->id;
    default:
      return ReadExtra<WORD>(handle, offset);
  }
}

WORD SetWindowWord(HWND handle, int offset, WORD value) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  WORD previous = 0;
  switch (offset) {
    case GWW_HINSTANCE:
      previous = window->instance;
      window->instance = value;
      return previous;
    case GWW_ID:
      previous = window->id;
      window->id = value;
      return previous;
    default:
      return WriteExtra<WORD>(handle, offset, value);
  }
}

LONG GetWindowLong(HWND handle, int offset) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  switch (offset) {
    case GWL_STYLE:
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle);
    default:
      return ReadExtra<LONG>(handle, offset);
  }
}

// A procedure does not fit in a LONG here, so GWL_WNDPROC reads and writes nothing.
LONG SetWindowLong(HWND handle, int offset, LONG value) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  LONG previous = 0;
  switch (offset) {
    case GWL_STYLE:
      previous = static_cast<LONG>(window->style);
      window->style = static_cast<DWORD>(value);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(window->exStyle);
      window->exStyle = static_cast<DWORD>(value);
      return previous;
    default:
      return WriteExtra<LONG>(handle, offset, value);
  }
}
