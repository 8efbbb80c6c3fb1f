// Layout and painting of the edit field: the text from the scroll position, the selection in
// highlight colours and the caret line. A WS_BORDER field's border is its frame, drawn with the
// other window frames.
#include <algorithm>

#include "user/control_paint.h"
#include "user/dialogs/edit_control.h"

namespace win16 {
namespace {

// Between the border and the text, in lines of the look.
constexpr int kTextMargin = 2;
// DT_NOPREFIX draws an ampersand in the user's text as it is, instead of turning it into an
// underline.
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT;

// GetTextExtent packs the width into the low word and the height into the high word, so only the
// low word is kept.
int TextWidth(HDC dc, std::string_view text) {
  if (text.empty()) return 0;
  return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
}

}  // namespace

// Keeps a reference to the edit but its own copy of the masked text, so the edit must outlive the
// layout and a later change to its text is not seen here.
EditLayout::EditLayout(HDC dc, const RECT& client, const EditControl& edit)
    : dc_(dc), edit_(edit), shown_(edit.text.Shown(edit.mask)), textArea_(client) {
  textArea_.left += kTextMargin * LookLine();
  textArea_.right -= kTextMargin * LookLine();
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Centres one line of the font: a field 20 high with a 16-high font puts the line from 2 to 18.
  // A font taller than the field gives a line that sticks out on both sides, which is why the
  // fills below hold it to the text area.
  lineTop_ = client.top + (client.bottom - client.top - metrics.tmHeight) / 2;
  lineBottom_ = lineTop_ + metrics.tmHeight;
}

// Positions index the masked text. `from` must not lie past its end, or substr throws; a `to` past
// the end is cut to it.
int EditLayout::Measure(int from, int to) const {
  if (to <= from) return 0;
  return TextWidth(dc_, std::string_view(shown_).substr(from, to - from));
}

// Measures the whole candidate, masked as it would be shown, and not just the part after the
// scroll position.
bool EditLayout::Fits(const std::string& candidate) const {
  return TextWidth(dc_, MaskText(candidate, edit_.mask)) < textArea_.right - textArea_.left;
}

int EditLayout::XOf(int position) const {
  return textArea_.left + Measure(edit_.firstShown, position);
}

namespace {

// The rectangle runs to the right edge of the text area and not to the end of the piece, so text
// is cut only at the field's edge.
void DrawPiece(HDC dc, const EditLayout& layout, std::string_view shown, int from, int to) {
  if (to <= from) return;
  RECT rect{static_cast<SHORT>(layout.XOf(from)), static_cast<SHORT>(layout.lineTop()),
            layout.textArea().right, static_cast<SHORT>(layout.lineBottom())};
  DrawText(dc, shown.data() + from, to - from, &rect, kLineFormat);
}

// The box runs from gap to gap: with the text area at 4 and the piece measuring from 10 to 30, it
// spans 13 to 33. The old text colour is put back for the piece that follows.
void DrawSelectedPiece(HDC dc, const EditLayout& layout, std::string_view shown, int from, int to) {
  if (to <= from) return;
  const SHORT left = static_cast<SHORT>(layout.GapX(from));
  const SHORT right = static_cast<SHORT>(std::min<int>(layout.GapX(to), layout.textArea().right));
  const RECT box{left, static_cast<SHORT>(std::max<int>(layout.lineTop(), layout.textArea().top)),
                 right,
                 static_cast<SHORT>(std::min<int>(layout.lineBottom(), layout.textArea().bottom))};
  FillRect(dc, &box, SystemColorBrush(COLOR_HIGHLIGHT));
  const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  DrawPiece(dc, layout, shown, from, to);
  SetTextColor(dc, previous);
}

void DrawCaret(HDC dc, const EditLayout& layout, int caret) {
  const int x = layout.GapX(caret);
  if (x >= layout.textArea().right) return;
  const RECT line{static_cast<SHORT>(x),
                  static_cast<SHORT>(std::max<int>(layout.lineTop(), layout.textArea().top)),
                  static_cast<SHORT>(x + LookLine()),
                  static_cast<SHORT>(std::min<int>(layout.lineBottom(), layout.textArea().bottom))};
  InvertRect(dc, &line);
}

}  // namespace

void PaintEdit(HWND window, const EditControl& edit) {
  PaintScope paint(window);
  const HDC dc = paint.dc();
  SelectionScope font(dc, ControlFontOrSystem(edit.font));
  // The font is selected before this and before the layout is built, since the layout measures
  // through this context.
  const HBRUSH background = PrepareControlColors(window, dc, CTLCOLOR_EDIT);
  FillRect(dc, &paint.client(), background);

  const EditLayout layout(dc, paint.client(), edit);
  const std::string shown = edit.text.Shown(edit.mask);
  const int first = edit.firstShown;
  const int length = static_cast<int>(shown.size());
  // Follows PrepareControlColors, so that grey replaces whatever text colour that left in the
  // context.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  // An edit without the focus hides its selection.
  if (edit.focused && edit.text.HasSelection()) {
    // Holds the selection to what is scrolled into view. With first 5 and a selection from 2 to 8,
    // nothing is drawn before it, 5 to 8 is highlighted and the rest is plain; a selection from 1
    // to 3 becomes empty.
    const int start = std::max(first, edit.text.SelectionStart());
    const int end = std::max(first, edit.text.SelectionEnd());
    DrawPiece(dc, layout, shown, first, start);
    DrawSelectedPiece(dc, layout, shown, start, end);
    DrawPiece(dc, layout, shown, end, length);
  } else {
    DrawPiece(dc, layout, shown, first, length);
  }
  // Comes last because the caret inverts the pixels already painted under it.
  if (edit.focused) DrawCaret(dc, layout, edit.text.Caret());
}

}  // namespace win16
