/*
 * Registers window classes, finds them by name or atom, and answers queries about a window's
 * class. Both registration calls check the record with UsableRecord and then share AddClass, which
 * stores the class under its owner's instance, 0 marking one open to every program.
 * FindWindowClass tries the caller's own classes before those.
 */
#include "user/window_class.h"

#include <algorithm>

#include "kernel/latin1.h"
#include "kernel/text_buffers.h"
#include "user/user_state.h"

namespace win16 {
namespace {

// An integer name carries an atom in the pointer's value, so it must not be read as a string. A
// null name counts as atom 0 and matches nothing, since AddClass stores no class with that atom.
bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return windowClass.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
  }
  return EqualIgnoringCase(windowClass.name, name);
}

WindowClass* FindExact(LPCSTR name, HINSTANCE instance) {
  for (auto& windowClass : User().classes) {
    if (windowClass->instance == instance && NameMatches(*windowClass, name)) {
      return windowClass.get();
    }
  }
  return nullptr;
}

bool UsableRecord(const WNDCLASS* record) {
  // The order matters: the name's first character may be read only once null and integer names are
  // ruled out.
  return record != nullptr && record->lpfnWndProc != nullptr && record->lpszClassName != nullptr &&
         !IS_INTRESOURCE(record->lpszClassName) && record->lpszClassName[0] != '\0' &&
         record->cbClsExtra >= 0 && record->cbWndExtra >= 0;
}

ATOM AddClass(const WNDCLASS& record, HINSTANCE owner) {
  // Checked before the atom is added, so a refused duplicate leaves the atom table alone. The same
  // name under another instance is no duplicate.
  if (FindExact(record.lpszClassName, owner) != nullptr) return 0;
  ATOM atom = User().atoms.Add(record.lpszClassName);
  if (atom == 0) return 0;
  auto windowClass = std::make_unique<WindowClass>();
  windowClass->atom = atom;
  windowClass->name = record.lpszClassName;
  windowClass->instance = owner;
  windowClass->style = record.style;
  windowClass->procedure = record.lpfnWndProc;
  windowClass->classExtra.assign(static_cast<std::size_t>(record.cbClsExtra), 0);
  windowClass->windowExtraBytes = record.cbWndExtra;
  windowClass->icon = record.hIcon;
  windowClass->cursor = record.hCursor;
  windowClass->background = record.hbrBackground;
  User().classes.push_back(std::move(windowClass));
  return atom;
}

}  // namespace

ATOM RegisterSystemClass(const WNDCLASS& windowClass) {
  if (!UsableRecord(&windowClass)) return 0;
  return AddClass(windowClass, 0);
}

const WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  if (const WindowClass* own = FindExact(name, instance); own != nullptr && instance != 0) {
    return own;
  }
  return FindExact(name, 0);
}

}  // namespace win16

using namespace win16;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (Ctx().faults.Hit(Fault::RegisterClass)) return 0;
  if (!UsableRecord(windowClass)) return 0;
  return AddClass(*windowClass, windowClass->hInstance);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  WindowClass* windowClass = FindExact(className, instance);
  // Instance 0 is refused, so a program cannot remove the platform's own classes.
  if (windowClass == nullptr || instance == 0) return FALSE;
  // Windows hold a bare pointer to their class, which would dangle if the class went while one of
  // them still existed.
  for (const auto& [handle, window] : User().windows) {
    if (window->windowClass == windowClass) return FALSE;
  }
  std::erase_if(User().classes, [&](const auto& held) { return held.get() == windowClass; });
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  const Window* found = LookUpWindow(window);
  return found == nullptr ? 0 : CopyTextCut(found->windowClass->name, buffer, size);
}

WORD GetClassWord(HWND window, int offset) {
  const Window* found = LookUpWindow(window);
  if (found == nullptr) return 0;
  const WindowClass& windowClass = *found->windowClass;
  switch (offset) {
    case GCW_STYLE:
      return static_cast<WORD>(windowClass.style);
    case GCW_HCURSOR:
      return windowClass.cursor;
    case GCW_HICON:
      return windowClass.icon;
    case GCW_HBRBACKGROUND:
      return windowClass.background;
    default:
      return 0;
  }
}
