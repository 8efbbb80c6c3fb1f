// The rectangle helpers of USER.
#include "win16/user.h"

BOOL CopyRect(RECT* destination, const RECT* source) {
  // On null the destination is left as it was.
  if (destination == nullptr || source == nullptr) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  // For edges at 0 and 10, an x of 9 is inside and 10 is not.
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}
