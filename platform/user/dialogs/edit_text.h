// The text of a single-line edit field with its caret and selection, and the editing rules that
// keys, typed characters and clicks follow. It knows nothing of windows or fonts: where pixel
// widths matter, the caller hands in a measure of the text as it is shown.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "win16/types.h"

namespace win16 {

// Whether a caret move drags the selection along (Shift held) or drops it.
enum class CaretMove : BYTE { Collapse, Extend };

// What an edit did to the text.
struct EditOutcome {
  bool changed = false;  // the text is not what it was
  bool cut = false;      // some of what was to go in did not fit (limit or width)
};

// The width in pixels of the shown text between two positions.
using TextMeasure = std::function<int(int from, int to)>;
// Whether a candidate text may stand (for example: it still fits in the field's width).
using TextAccept = std::function<bool(const std::string& candidate)>;

class EditText {
 public:
  static constexpr int kDefaultLimit = 30000;
  static constexpr int kLargestLimit = 65535;

  const std::string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  int SelectionStart() const { return std::min(anchor_, caret_); }
  int SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  int Limit() const { return limit_; }

  // Replaces the whole text, ignoring the limit (as setting a window's text does); the caret goes
  // to the start with nothing selected.
  void SetText(std::string_view text);
  // A limit of 0 means the largest the field can hold.
  void SetLimit(int limit);
  // Positions are held to the text; an end of -1 means the end of the text, a start of -1 drops
  // the selection and leaves the caret where it is. The caret goes to `end`.
  void Select(int start, int end);

  // Typed text replaces the selection; as much of it goes in as the limit and `accept` allow.
  EditOutcome Insert(std::string_view typed, const TextAccept& accept = {});
  EditOutcome Backspace();
  EditOutcome Delete();

  void MoveLeft(CaretMove move);
  void MoveRight(CaretMove move);
  void MoveHome(CaretMove move);
  void MoveEnd(CaretMove move);
  // A click or a drag to `position`.
  void MoveTo(int position, CaretMove move);

  // The text as shown: every character replaced by `mask` when it is not 0.
  std::string Shown(char mask) const;

 private:
  void PlaceCaret(int position, CaretMove move);
  EditOutcome EraseSelection();

  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  int limit_ = kDefaultLimit;
};

// `text` as an edit field shows it: every character replaced by `mask` when it is not 0.
std::string MaskText(std::string_view text, char mask);

// The first shown position that keeps `caret` inside a field `width` pixels wide, starting from
// `first`. When the caret passes an edge the text jumps by a third of the width, so that typing
// does not scroll on every character.
int ScrollForCaret(int first, int caret, int length, int width, const TextMeasure& measure);

// The position nearest to `x` pixels from the field's left edge, with the text shown from `first`.
int PositionAtX(int first, int x, int length, const TextMeasure& measure);

}  // namespace win16
