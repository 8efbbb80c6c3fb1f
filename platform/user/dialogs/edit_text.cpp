/*
 * Keeps an edit field's text with two positions, caret and anchor, whose span is the selection;
 * equal positions mean none. Edits work on that span and leave both positions together, while
 * moves go through PlaceCaret, which holds the caret to the text. The free functions at the end
 * turn positions into a scroll offset and back from pixels, using the caller's measure.
 */
#include "user/dialogs/edit_text.h"

#include <algorithm>

namespace win16 {

void EditText::SetText(std::string_view text) {
  text_.assign(text);
  caret_ = anchor_ = 0;
}

void EditText::SetLimit(int limit) {
  limit_ = limit <= 0 ? kLargestLimit : limit;
}

void EditText::Select(int start, int end) {
  if (start < 0) {
    anchor_ = caret_;
    return;
  }
  if (end < 0) end = Length();
  // The anchor may land after the caret when start exceeds end; SelectionStart and SelectionEnd
  // sort them.
  anchor_ = std::min(start, Length());
  caret_ = std::min(end, Length());
}

EditOutcome EditText::Insert(std::string_view typed, const TextAccept& accept) {
  // What stays once the selection goes: 8 characters with 3 selected keep 5, so a limit of 10
  // admits 5 more. SetText ignores the limit, so the room can be negative and is held to 0.
  const int kept = Length() - (SelectionEnd() - SelectionStart());
  std::size_t count = std::min<std::size_t>(typed.size(), std::max(0, limit_ - kept));
  std::string candidate;
  // Drops one character at a time from the end until the candidate is accepted; a count of 0 ends
  // the loop without asking.
  for (;; --count) {
    candidate = text_;
    candidate.replace(SelectionStart(), SelectionEnd() - SelectionStart(), typed.substr(0, count));
    if (count == 0 || !accept || accept(candidate)) break;
  }
  EditOutcome outcome{.changed = false, .cut = count < typed.size()};
  if (count == 0 && !typed.empty()) return outcome;  // nothing fits: the selection stays
  outcome.changed = candidate != text_;
  caret_ = anchor_ = SelectionStart() + static_cast<int>(count);
  text_ = std::move(candidate);
  return outcome;
}

EditOutcome EditText::EraseSelection() {
  text_.erase(SelectionStart(), SelectionEnd() - SelectionStart());
  caret_ = anchor_ = SelectionStart();
  return EditOutcome{.changed = true};
}

EditOutcome EditText::Backspace() {
  if (!HasSelection()) {
    if (caret_ == 0) return {};
    // Selects the one character before the caret, so that the erase is the same as for a real
    // selection.
    anchor_ = caret_ - 1;
  }
  return EraseSelection();
}

EditOutcome EditText::Delete() {
  if (!HasSelection()) {
    if (caret_ == Length()) return {};
    anchor_ = caret_ + 1;
  }
  return EraseSelection();
}

void EditText::PlaceCaret(int position, CaretMove move) {
  caret_ = std::clamp(position, 0, Length());
  if (move == CaretMove::Collapse) anchor_ = caret_;
}

// Without Shift an arrow over a selection lands on that side of it, as the user reads it.
void EditText::MoveLeft(CaretMove move) {
  if (move == CaretMove::Collapse && HasSelection()) return PlaceCaret(SelectionStart(), move);
  PlaceCaret(caret_ - 1, move);
}

void EditText::MoveRight(CaretMove move) {
  if (move == CaretMove::Collapse && HasSelection()) return PlaceCaret(SelectionEnd(), move);
  PlaceCaret(caret_ + 1, move);
}

void EditText::MoveHome(CaretMove move) {
  PlaceCaret(0, move);
}
void EditText::MoveEnd(CaretMove move) {
  PlaceCaret(Length(), move);
}
void EditText::MoveTo(int position, CaretMove move) {
  PlaceCaret(position, move);
}

std::string EditText::Shown(char mask) const {
  return MaskText(text_, mask);
}

std::string MaskText(std::string_view text, char mask) {
  return mask == 0 ? std::string(text) : std::string(text.size(), mask);
}

namespace {

// The first position from which the text up to `caret` takes at most `room` pixels.
int FirstWithin(int caret, int room, const TextMeasure& measure) {
  // Stays at the caret when even the character before it is wider than the room.
  int first = caret;
  while (first > 0 && measure(first - 1, caret) <= room) --first;
  return first;
}

}  // namespace

int ScrollForCaret(int first, int caret, int length, int width, const TextMeasure& measure) {
  first = std::clamp(first, 0, length);
  const int third = std::max(1, width / 3);
  if (caret < first) return FirstWithin(caret, third, measure);
  // The caret line needs one pixel inside the field.
  if (measure(first, caret) < width) return first;
  // In a field 90 wide, a caret past the right edge lands within 60 pixels of the left, and one
  // before the view within 30.
  return FirstWithin(caret, width - third, measure);
}

int PositionAtX(int first, int x, int length, const TextMeasure& measure) {
  int previousX = 0;
  for (int position = first + 1; position <= length; ++position) {
    const int positionX = measure(first, position);
    // The nearer gap wins, ties going right: between gaps at 10 and 18, x = 13 gives the left one
    // and 14 the right.
    if (positionX >= x) return x - previousX < positionX - x ? position - 1 : position;
    previousX = positionX;
  }
  return length;
}

}  // namespace win16
