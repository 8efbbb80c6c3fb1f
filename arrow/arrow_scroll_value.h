// Turns one scroll code from a "cpArrow" into the new value of a bounded number.
#pragma once

#include "win16/windows.h"

// What the code's limit did, in ArrowScrollRange::Status.
constexpr BYTE kScrollWithinBounds = 0;
constexpr BYTE kScrollHeldAtMaximum = 2;
constexpr BYTE kScrollHeldAtMinimum = 4;

// Owned by the caller, one per control; ArrowScrollValue writes only Status.
struct ArrowScrollRange {
  SHORT LineUpStep;
  SHORT LineDownStep;
  SHORT PageUpStep;
  SHORT PageDownStep;
  SHORT Maximum;
  SHORT Minimum;
  SHORT UpperPreset;
  SHORT LowerPreset;
  BYTE Status;
};

SHORT ArrowScrollValue(WORD code, SHORT value, ArrowScrollRange& range);
