// The single-line edit control: its record, and the layout that turns its text into pixels.
#pragma once

#include <string>

#include "user/dialogs/edit_text.h"
#include "user/user_state.h"

namespace win16 {

struct EditControl : ControlState {
  EditText text;
  DWORD style = 0;
  HFONT font = 0;
  char mask = 0;       // shown for every character (ES_PASSWORD), 0 to show the text itself
  int firstShown = 0;  // the first position shown at the left edge
  bool focused = false;
  bool dragging = false;  // the left button went down in the field and is still held
};

// Where the text of an edit field goes and how wide its pieces are, through a context that has
// the field's font selected.
class EditLayout {
 public:
  EditLayout(HDC dc, const RECT& client, const EditControl& edit);

  const RECT& textArea() const { return textArea_; }
  int lineTop() const { return lineTop_; }
  int lineBottom() const { return lineBottom_; }
  // Width in pixels of the shown text between two positions.
  int Measure(int from, int to) const;
  // Whether `candidate` would fit in the field as shown.
  bool Fits(const std::string& candidate) const;
  // The client x of a position, with the text shown from edit.firstShown.
  int XOf(int position) const;
  // The pixel column between the characters on either side of a position, where the caret and
  // the edges of the selection stand, so that neither covers a character's first column.
  int GapX(int position) const { return XOf(position) - 1; }

 private:
  HDC dc_;
  const EditControl& edit_;
  std::string shown_;
  RECT textArea_{};
  int lineTop_ = 0;
  int lineBottom_ = 0;
};

void PaintEdit(HWND window, const EditControl& edit);

}  // namespace win16
