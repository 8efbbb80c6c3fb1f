/*
 * Checks three pieces of dialog arithmetic on plain values, without opening a window: walking the
 * tab order, turning text into a 16-bit number and back, and scaling dialog units to pixels. The
 * walks take and return indexes into a vector of items, with kNoItem standing both for a start
 * outside the list and for a search that finds nothing. The tests share no changing state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "user/dialogs/dialog_number.h"
#include "user/dialogs/dialog_tab_order.h"
#include "user/dialogs/dialog_units.h"

namespace win16 {
namespace {

// An item with group set begins a group, which runs up to the next such item. reachable is
// separate from tabStop: a disabled button keeps its tab stop and is still passed over.
constexpr TabOrderItem kStop{.tabStop = true, .group = false, .reachable = true};
constexpr TabOrderItem kGroupStop{.tabStop = true, .group = true, .reachable = true};
constexpr TabOrderItem kLabel{.tabStop = false, .group = true, .reachable = true};
constexpr TabOrderItem kDisabledStop{.tabStop = true, .group = false, .reachable = false};

TEST(DialogTabOrder, SkipsControlsThatAreNoStopOrUnreachableAndWraps) {
  // label, edit, label, disabled stop, OK, Cancel
  const std::vector<TabOrderItem> items{kLabel,        kGroupStop, kLabel,
                                        kDisabledStop, kGroupStop, kStop};
  EXPECT_EQ(NextTabStop(items, kNoItem, Walk::Forward), 1);
  EXPECT_EQ(NextTabStop(items, 1, Walk::Forward), 4);
  // Past the last item the walk goes on at 0, a label, and so ends at 1.
  EXPECT_EQ(NextTabStop(items, 5, Walk::Forward), 1);
  EXPECT_EQ(NextTabStop(items, 1, Walk::Backward), 5);
  EXPECT_EQ(NextTabStop(items, 4, Walk::Backward), 1);
  EXPECT_EQ(NextTabStop(items, kNoItem, Walk::Backward), 5);
}

TEST(DialogTabOrder, LoneOrMissingStops) {
  const std::vector<TabOrderItem> one{kLabel, kGroupStop};
  // A lone stop is found again after a full circle, so the focus stays where it is.
  EXPECT_EQ(NextTabStop(one, 1, Walk::Forward), 1);
  const std::vector<TabOrderItem> none{kLabel, kDisabledStop};
  EXPECT_EQ(NextTabStop(none, kNoItem, Walk::Forward), kNoItem);
  EXPECT_EQ(NextTabStop({}, kNoItem, Walk::Forward), kNoItem);
}

TEST(DialogTabOrder, ArrowsStayInTheGroup) {
  // group A: 0 1 2(disabled); group B: 3 4
  const std::vector<TabOrderItem> items{kGroupStop, kStop, kDisabledStop, kGroupStop, kStop};
  EXPECT_EQ(NextInGroup(items, 0, Walk::Forward), 1);
  // Item 2 belongs to the group but is disabled, so the step from 1 wraps to 0 and does not enter
  // group B.
  EXPECT_EQ(NextInGroup(items, 1, Walk::Forward), 0);
  EXPECT_EQ(NextInGroup(items, 0, Walk::Backward), 1);
  EXPECT_EQ(NextInGroup(items, 4, Walk::Forward), 3);
  const std::vector<TabOrderItem> alone{kGroupStop, kGroupStop};
  EXPECT_EQ(NextInGroup(alone, 1, Walk::Forward), 1);
}

TEST(DialogNumber, ReadsWhatTheDialogShows) {
  // Values have 16 bits. Signed results come back as two's-complement bits, so -1 is 0xFFFF and
  // -32768 is 0x8000. nullopt keeps unreadable or overflowing text apart from a real 0.
  struct Case {
    const char* text;
    NumberSign sign;
    std::optional<UINT> value;
  } cases[] = {
      {"0", NumberSign::Unsigned, 0},
      {"65535", NumberSign::Unsigned, 65535},
      {"65536", NumberSign::Unsigned, std::nullopt},
      {"99999999999999999999", NumberSign::Unsigned, std::nullopt},
      {"", NumberSign::Unsigned, std::nullopt},
      {"   ", NumberSign::Unsigned, std::nullopt},
      {" 12", NumberSign::Unsigned, 12},
      {"12 ", NumberSign::Unsigned, 12},
      {"010", NumberSign::Unsigned, 10},
      {"1 2", NumberSign::Unsigned, std::nullopt},
      {"-1", NumberSign::Unsigned, std::nullopt},
      {"+1", NumberSign::Unsigned, std::nullopt},
      {"abc", NumberSign::Unsigned, std::nullopt},
      {"12a", NumberSign::Unsigned, std::nullopt},
      {"-1", NumberSign::Signed, 0xFFFF},
      {"-32768", NumberSign::Signed, 0x8000},
      {"32767", NumberSign::Signed, 32767},
      {"32768", NumberSign::Signed, std::nullopt},
      {"-32769", NumberSign::Signed, std::nullopt},
      {"-", NumberSign::Signed, std::nullopt},
      {"--1", NumberSign::Signed, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDialogNumber(c.text, c.sign), c.value) << '"' << c.text << '"';
  }
}

TEST(DialogNumber, WritesUnsignedAndSigned) {
  EXPECT_EQ(FormatDialogNumber(65535, NumberSign::Unsigned), "65535");
  EXPECT_EQ(FormatDialogNumber(65535, NumberSign::Signed), "-1");
}

TEST(DialogUnits, ScaleWithTheFontAndRoundToNearest) {
  // A font 6 wide and 13 high: the configuration dialog's OK button at (19, 40) 56 × 15.
  const RECT rect = DialogUnitsToPixels({6, 13}, 19, 40, 56, 15);
  // A horizontal unit is a quarter of the font's width and a vertical one an eighth of its height:
  // 19 * 6 / 4 = 28.5 becomes 29, and 15 * 13 / 8 = 24.375 becomes 24.
  EXPECT_EQ(rect.left, 29);  // 28.5
  EXPECT_EQ(rect.top, 65);
  EXPECT_EQ(rect.right, 29 + 84);
  EXPECT_EQ(rect.bottom, 65 + 24);  // 24.375
  // A negative half rounds away from zero as well.
  EXPECT_EQ(DialogUnitsToPixels({6, 13}, -19, 0, 0, 0).left, -29);
}

}  // namespace
}  // namespace win16
