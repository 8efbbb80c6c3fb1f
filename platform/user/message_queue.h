// The program's message queue: posted messages, then input, then WM_PAINT, then WM_TIMER, as the
// platform orders them. Painting and timer messages are made when they are taken, never queued.
#pragma once

#include "win16/types.h"

namespace win16 {

struct MessageFilter {
  HWND window = 0;  // 0 for every window
  UINT first = 0;   // first = last = 0 for every message
  UINT last = 0;
  bool Accepts(HWND target, UINT message) const;
  bool AcceptsNumber(UINT message) const;
};

enum class Removal : BYTE { Keep, Remove };

// Posted messages for a window that is being destroyed go with it.
void DropPostedMessages(HWND window);

}  // namespace win16
