#include "arrow/arrow_scroll_value.h"

namespace {

// Steps are added in 32 bits, so value plus step never wraps before it is limited.
LONG Candidate(WORD code, SHORT value, const ArrowScrollRange& range) {
  switch (code) {
    case SB_LINEUP:
      return LONG{value} + range.LineUpStep;
    case SB_LINEDOWN:
      return LONG{value} + range.LineDownStep;
    case SB_PAGEUP:
      return LONG{value} + range.PageUpStep;
    case SB_PAGEDOWN:
      return LONG{value} + range.PageDownStep;
    case SB_THUMBPOSITION:
      return range.UpperPreset;
    case SB_THUMBTRACK:
      return range.LowerPreset;
    case SB_TOP:
      return range.Maximum;
    case SB_BOTTOM:
      return range.Minimum;
    default:
      return value;  // SB_ENDSCROLL and every unknown code
  }
}

}  // namespace

// The maximum is tested first, so with Minimum above Maximum every candidate above the
// maximum takes it and every other the minimum.
SHORT ArrowScrollValue(WORD code, SHORT value, ArrowScrollRange& range) {
  const LONG candidate = Candidate(code, value, range);
  if (candidate > range.Maximum) {
    range.Status = kScrollHeldAtMaximum;
    return range.Maximum;
  }
  if (candidate < range.Minimum) {
    range.Status = kScrollHeldAtMinimum;
    return range.Minimum;
  }
  range.Status = kScrollWithinBounds;
  return static_cast<SHORT>(candidate);
}
