#include "user/dialogs/edit_text.h"

#include <gtest/gtest.h>

namespace win16 {
namespace {

EditText WithText(std::string_view text) {
  EditText edit;
  edit.SetText(text);
  return edit;
}

// Every character 5 pixels wide.
const TextMeasure kFixedWidth = [](int from, int to) { return (to - from) * 5; };

TEST(EditText, TypingReplacesTheSelection) {
  EditText edit = WithText("10");
  edit.Select(0, -1);
  EXPECT_TRUE(edit.Insert("7").changed);
  EXPECT_EQ(edit.Text(), "7");
  EXPECT_EQ(edit.Caret(), 1);
  EXPECT_FALSE(edit.HasSelection());
}

TEST(EditText, BackspaceAndDeleteAtTheEndsAndOverASelection) {
  EditText edit = WithText("abc");
  EXPECT_FALSE(edit.Backspace().changed);  // caret at the start
  EXPECT_TRUE(edit.Delete().changed);
  EXPECT_EQ(edit.Text(), "bc");
  edit.MoveEnd(CaretMove::Collapse);
  EXPECT_FALSE(edit.Delete().changed);
  EXPECT_TRUE(edit.Backspace().changed);
  EXPECT_EQ(edit.Text(), "b");

  edit = WithText("abcdef");
  edit.Select(1, 4);
  edit.Backspace();
  EXPECT_EQ(edit.Text(), "aef");
  EXPECT_EQ(edit.Caret(), 1);
  edit.Select(3, 0);  // a selection made leftwards deletes the same
  edit.Delete();
  EXPECT_EQ(edit.Text(), "");
}

TEST(EditText, ShiftSelectionAndArrowsOverASelection) {
  EditText edit = WithText("hello");
  edit.MoveRight(CaretMove::Collapse);
  edit.MoveEnd(CaretMove::Extend);
  EXPECT_EQ(edit.SelectionStart(), 1);
  EXPECT_EQ(edit.SelectionEnd(), 5);
  edit.MoveLeft(CaretMove::Extend);
  EXPECT_EQ(edit.SelectionEnd(), 4);
  edit.MoveLeft(CaretMove::Collapse);  // lands on the selection's left side
  EXPECT_EQ(edit.Caret(), 1);
  EXPECT_FALSE(edit.HasSelection());

  edit.MoveHome(CaretMove::Extend);
  EXPECT_EQ(edit.Anchor(), 1);
  EXPECT_EQ(edit.Caret(), 0);
  edit.MoveRight(CaretMove::Collapse);  // lands on the right side
  EXPECT_EQ(edit.Caret(), 1);
  edit.MoveHome(CaretMove::Collapse);
  edit.MoveLeft(CaretMove::Collapse);  // held at the start
  EXPECT_EQ(edit.Caret(), 0);
}

TEST(EditText, SelectHoldsPositionsToTheText) {
  EditText edit = WithText("abc");
  edit.Select(0, -1);
  EXPECT_EQ(edit.SelectionEnd(), 3);
  edit.Select(2, 99);
  EXPECT_EQ(edit.SelectionStart(), 2);
  EXPECT_EQ(edit.SelectionEnd(), 3);
  edit.Select(-1, 0);  // drops the selection, caret stays
  EXPECT_FALSE(edit.HasSelection());
  EXPECT_EQ(edit.Caret(), 3);
  edit.SetText("xy");
  EXPECT_EQ(edit.Caret(), 0);
}

TEST(EditText, LimitCutsWhatIsTypedButAllowsReplacingASelection) {
  EditText edit;
  edit.SetLimit(3);
  EditOutcome outcome = edit.Insert("abcd");
  EXPECT_TRUE(outcome.changed);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(edit.Text(), "abc");

  outcome = edit.Insert("x");
  EXPECT_FALSE(outcome.changed);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(edit.Text(), "abc");

  edit.Select(1, 2);
  outcome = edit.Insert("x");
  EXPECT_TRUE(outcome.changed);
  EXPECT_FALSE(outcome.cut);
  EXPECT_EQ(edit.Text(), "axc");

  edit.SetLimit(0);
  EXPECT_EQ(edit.Limit(), EditText::kLargestLimit);
  EXPECT_EQ(EditText().Limit(), 30000);
  edit.SetText("longer than three");  // setting the text ignores the limit
  EXPECT_EQ(edit.Length(), 17);
}

TEST(EditText, RefusedCandidateKeepsTheSelection) {
  EditText edit = WithText("ab");
  edit.Select(0, -1);
  const TextAccept fitsTwo = [](const std::string& text) { return text.size() <= 2; };
  EditOutcome outcome = edit.Insert("xyz", fitsTwo);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(edit.Text(), "xy");

  edit.MoveEnd(CaretMove::Collapse);
  outcome = edit.Insert("q", fitsTwo);
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(edit.Text(), "xy");
}

TEST(EditText, PasswordMaskShowsOneMarkPerCharacter) {
  EditText edit = WithText("secret");
  EXPECT_EQ(edit.Shown('*'), "******");
  EXPECT_EQ(edit.Shown(0), "secret");
}

TEST(EditScroll, CaretPastTheRightEdgeJumpsAThird) {
  // A 50-pixel field shows 10 characters; the caret at 10 is on the edge and not visible.
  EXPECT_EQ(ScrollForCaret(0, 9, 20, 50, kFixedWidth), 0);
  const int first = ScrollForCaret(0, 10, 20, 50, kFixedWidth);
  EXPECT_GT(first, 0);
  EXPECT_LE(kFixedWidth(first, 10), 50 - 50 / 3);
  // Back to the left of what is shown: the caret comes to rest a third in.
  EXPECT_EQ(ScrollForCaret(8, 5, 20, 50, kFixedWidth), 2);
  EXPECT_EQ(ScrollForCaret(8, 1, 20, 50, kFixedWidth), 0);
  // A shown start beyond a shortened text is brought back.
  EXPECT_EQ(ScrollForCaret(30, 3, 4, 50, kFixedWidth), 0);
}

TEST(EditScroll, ClickFindsTheNearestPosition) {
  struct Case {
    int first, x, expected;
  } cases[] = {{0, -3, 0}, {0, 2, 0}, {0, 3, 1}, {0, 12, 2}, {0, 13, 3}, {4, 6, 5}, {0, 400, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(PositionAtX(c.first, c.x, 6, kFixedWidth), c.expected)
        << "first " << c.first << " x " << c.x;
  }
}

}  // namespace
}  // namespace win16
