// How the dialog manager and the controls find the record they keep with each of their windows
// (the window's `control` slot in USER's state).
#pragma once

#include <memory>

#include "user/user_state.h"

namespace win16 {

// The record of `window` if it holds one of kind T, else null (a stale handle has none).
template <class T>
T* FindControl(HWND window) {
  Window* found = LookUpWindow(window);
  return found == nullptr ? nullptr : dynamic_cast<T*>(found->control.get());
}

// Gives `window` its record; null when the window is gone.
template <class T>
T* AttachControl(HWND window, std::unique_ptr<T> record) {
  Window* found = LookUpWindow(window);
  if (found == nullptr) return nullptr;
  T* attached = record.get();
  found->control = std::move(record);
  return attached;
}

}  // namespace win16
