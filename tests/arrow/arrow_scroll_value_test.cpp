// The scroll value: each code's candidate, limited by the maximum first, then the minimum.
#include <gtest/gtest.h>

#include "arrow/arrow_scroll_value.h"

namespace {

// The steps are added to the value, so the down steps are negative: a line down from 2 gives 1.
ArrowScrollRange OneToNinetyNine() {
  return ArrowScrollRange{.LineUpStep = 1,
                          .LineDownStep = -1,
                          .PageUpStep = 10,
                          .PageDownStep = -10,
                          .Maximum = 99,
                          .Minimum = 1,
                          .UpperPreset = 50,
                          .LowerPreset = 10,
                          .Status = 0xFF};
}

// The status tells what the limit did: 0 for a candidate within the bounds, 2 for one cut to the
// maximum, 4 for one raised to the minimum.
struct Case {
  WORD code;
  SHORT value;
  SHORT result;
  BYTE status;
};

// The range is a copy, so the caller's stays unchanged.
void ExpectCases(ArrowScrollRange range, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // No case expects 0xFF, so a call that failed to write the status would be noticed.
    range.Status = 0xFF;
    EXPECT_EQ(ArrowScrollValue(c.code, c.value, range), c.result)
        << "code " << c.code << ", value " << c.value;
    EXPECT_EQ(range.Status, c.status) << "code " << c.code << ", value " << c.value;
  }
}

// Landing on a bound is not being limited: 98 + 1 gives 99 with status 0, while 99 + 1 is cut back
// with status 2. The end code and unknown codes keep the value but still pass the limit, so 150
// becomes 99.
TEST(ArrowScrollValue, EveryCodeWithinOneToNinetyNine) {
  ExpectCases(OneToNinetyNine(), {
                                     {SB_LINEUP, 5, 6, 0},
                                     {SB_LINEUP, 98, 99, 0},
                                     {SB_LINEUP, 99, 99, 2},
                                     {SB_PAGEUP, 95, 99, 2},
                                     {SB_LINEDOWN, 1, 1, 4},
                                     {SB_LINEDOWN, 2, 1, 0},
                                     {SB_PAGEDOWN, 5, 1, 4},
                                     {SB_TOP, 42, 99, 0},
                                     {SB_BOTTOM, 42, 1, 0},
                                     {SB_THUMBPOSITION, 42, 50, 0},
                                     {SB_THUMBTRACK, 42, 10, 0},
                                     {SB_ENDSCROLL, 42, 42, 0},
                                     {SB_ENDSCROLL, 150, 99, 2},
                                     {SB_ENDSCROLL, -3, 1, 4},
                                     {9, 42, 42, 0},
                                     {0xFFFF, 150, 99, 2},
                                 });
}

TEST(ArrowScrollValue, PresetsAndBoundsPassTheSameLimit) {
  ArrowScrollRange range = OneToNinetyNine();
  range.UpperPreset = 120;
  range.LowerPreset = -5;
  ExpectCases(range, {{SB_THUMBPOSITION, 42, 99, 2}, {SB_THUMBTRACK, 42, 1, 4}});
}

// Only one limit acts on a candidate. 6 is above 5 and becomes 5, and is not then raised to 10; 5
// passes the maximum, falls below the minimum and becomes 10.
TEST(ArrowScrollValue, AMinimumAboveTheMaximumLosesToTheMaximumTestedFirst) {
  ArrowScrollRange range = OneToNinetyNine();
  range.Minimum = 10;
  range.Maximum = 5;
  ExpectCases(range, {{SB_ENDSCROLL, 6, 5, 2},
                      {SB_ENDSCROLL, 5, 10, 4},
                      {SB_ENDSCROLL, 7, 5, 2},
                      {SB_LINEUP, -100, 10, 4}});
}

// 32000 + 32767 is 64767, which 16 bits would turn into -769, and -1 - 32768 would turn into
// 32767.
TEST(ArrowScrollValue, SumsBeyondSixteenBitsAreLimitedNotWrapped) {
  ArrowScrollRange range{.LineUpStep = 1,
                         .LineDownStep = -1,
                         .PageUpStep = 32767,
                         .PageDownStep = -32768,
                         .Maximum = 32767,
                         .Minimum = -32768,
                         .UpperPreset = 0,
                         .LowerPreset = 0,
                         .Status = 0};
  ExpectCases(range, {{SB_LINEUP, 32767, 32767, 2},
                      {SB_PAGEUP, 32000, 32767, 2},
                      {SB_LINEDOWN, -32768, -32768, 4},
                      {SB_PAGEDOWN, -1, -32768, 4},
                      {SB_PAGEUP, -32768, -1, 0}});
}

}  // namespace
