// The single-line edit control's window procedure: messages in, edits of the text model, the
// parent told of changes, the field repainted.
#include <algorithm>
#include <cstring>

#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/edit_control.h"
#include "user/keyboard.h"

namespace win16 {
namespace {

constexpr char kDefaultPasswordChar = '*';

// A key state is negative while the key is down, so moves made with Shift held keep the
// selection's other end in place.
CaretMove ShiftMove() {
  return GetKeyState(VK_SHIFT) < 0 ? CaretMove::Extend : CaretMove::Collapse;
}

// Brings the caret into view and repaints, after anything that moved it or changed the text.
void Refresh(HWND window, EditControl& edit) {
  RECT client;
  GetClientRect(window, &client);
  WindowFontDC measuring(window, edit.font);
  const EditLayout layout(measuring.dc(), client, edit);
  const RECT& area = layout.textArea();
  // The layout is built afresh from the current client area, font and text, so a font set without
  // a redraw counts from the next refresh on.
  edit.firstShown =
      ScrollForCaret(edit.firstShown, edit.text.Caret(), edit.text.Length(), area.right - area.left,
                     [&layout](int from, int to) { return layout.Measure(from, to); });
  InvalidateRect(window, nullptr, FALSE);
}

// EN_UPDATE before the field shows the new text, EN_CHANGE after.
void Changed(HWND window, EditControl& edit) {
  // The text model already holds the new text here, so a parent that reads the field during
  // EN_UPDATE gets it; only the scrolling and the repaint are still to come.
  NotifyParent(window, EN_UPDATE);
  Refresh(window, edit);
  NotifyParent(window, EN_CHANGE);
}

// The two flags are tested separately: with both set, EN_MAXTEXT goes out before EN_UPDATE and
// EN_CHANGE. With no change the field is still refreshed, but the parent hears neither of those
// two.
void Apply(HWND window, EditControl& edit, EditOutcome outcome) {
  if (outcome.cut) NotifyParent(window, EN_MAXTEXT);
  if (outcome.changed) {
    Changed(window, edit);
  } else {
    Refresh(window, edit);
  }
}

// Typed text goes in as far as the limit allows and, without ES_AUTOHSCROLL, as far as the
// field is wide.
EditOutcome InsertTyped(HWND window, EditControl& edit, std::string_view typed) {
  if (edit.style & ES_AUTOHSCROLL) return edit.text.Insert(typed);
  RECT client;
  GetClientRect(window, &client);
  WindowFontDC measuring(window, edit.font);
  const EditLayout layout(measuring.dc(), client, edit);
  // The width test reaches the text model as a callback, so the model needs no device context. It
  // holds the layout by reference, so the layout must live until Insert returns.
  return edit.text.Insert(typed, [&layout](const std::string& text) { return layout.Fits(text); });
}

// Only a to z are raised: 'q' (0x71) becomes 0x51, and bytes from 0x80 up pass unchanged. Text
// from WM_SETTEXT or from creation does not come through here and keeps its case.
char Typed(BYTE character, DWORD style) {
  if ((style & ES_UPPERCASE) && character >= 'a' && character <= 'z') return character - 'a' + 'A';
  return static_cast<char>(character);
}

void OnChar(HWND window, EditControl& edit, BYTE character) {
  // Backspace is itself a control character (0x08), so it must be taken before the filter below
  // drops it.
  if (character == VK_BACK) return Apply(window, edit, edit.text.Backspace());
  // Control characters (Tab, Enter, Escape and the like) are not text.
  if (character < 0x20 || character == 0x7F) return;
  const char typed = Typed(character, edit.style);
  Apply(window, edit, InsertTyped(window, edit, std::string_view(&typed, 1)));
}

void OnKeyDown(HWND window, EditControl& edit, WORD key) {
  const CaretMove move = ShiftMove();
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      edit.text.MoveLeft(move);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      edit.text.MoveRight(move);
      break;
    case VK_HOME:
      edit.text.MoveHome(move);
      break;
    case VK_END:
      edit.text.MoveEnd(move);
      break;
    case VK_DELETE:
      // Delete edits the text, so it leaves through Apply, which notifies and refreshes; the caret
      // moves only need the Refresh at the end.
      return Apply(window, edit, edit.text.Delete());
    default:
      return;
  }
  Refresh(window, edit);
}

int PositionAtPoint(HWND window, const EditControl& edit, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  WindowFontDC measuring(window, edit.font);
  const EditLayout layout(measuring.dc(), client, edit);
  // The coordinate is signed: during a drag 5 pixels left of the window it arrives as 0xFFFB,
  // which must read as -5 and not 65531.
  const int x = static_cast<SHORT>(LOWORD(point)) - layout.textArea().left;
  return PositionAtX(edit.firstShown, x, edit.text.Length(),
                     [&layout](int from, int to) { return layout.Measure(from, to); });
}

void OnButtonDown(HWND window, EditControl& edit, LPARAM point) {
  // Taking the focus runs OnFocus, whose Refresh may scroll the field, so it comes before the
  // point is turned into a position with firstShown.
  if (GetFocus() != window) SetFocus(window);
  edit.text.MoveTo(PositionAtPoint(window, edit, point), ShiftMove());
  edit.dragging = true;
  // With the mouse captured, moves and the release still arrive when the pointer leaves the field.
  SetCapture(window);
  Refresh(window, edit);
}

void OnMouseMove(HWND window, EditControl& edit, LPARAM point) {
  if (!edit.dragging) return;
  edit.text.MoveTo(PositionAtPoint(window, edit, point), CaretMove::Extend);
  Refresh(window, edit);
}

void OnButtonUp(EditControl& edit) {
  // A release whose press did not start a drag here is ignored, so a capture held by another
  // window is not given up.
  if (!edit.dragging) return;
  edit.dragging = false;
  ReleaseCapture();
}

void OnFocus(HWND window, EditControl& edit, bool focused) {
  edit.focused = focused;
  if (!focused) edit.dragging = false;
  Refresh(window, edit);
  NotifyParent(window, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT CopyText(const EditControl& edit, WPARAM size, LPARAM param) {
  char* buffer = static_cast<char*>(PointerFromParam(param));
  if (buffer == nullptr || size == 0) return 0;
  // The size counts the terminator: for "Hello" and a size of 5, four characters and the zero are
  // written and 4 is returned.
  const std::size_t count = std::min<std::size_t>(size - 1, edit.text.Length());
  std::memcpy(buffer, edit.text.Text().data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

void SetText(EditControl& edit, LPARAM param) {
  const char* text = static_cast<const char*>(PointerFromParam(param));
  edit.text.SetText(text == nullptr ? "" : text);
  // The old scroll position means nothing for the new text; the Refresh inside Changed then
  // scrolls to the caret.
  edit.firstShown = 0;
}

// EM_SETSEL packs both ends in the long parameter; 0xFFFF stands for -1.
int SelectionEnd(WORD packed) {
  return packed == 0xFFFF ? -1 : packed;
}

std::unique_ptr<EditControl> Make(LPARAM param) {
  const CREATESTRUCT* create = CreateStructFromParam(param);
  auto record = std::make_unique<EditControl>();
  record->style = static_cast<DWORD>(create != nullptr ? create->style : 0);
  if (record->style & ES_PASSWORD) record->mask = kDefaultPasswordChar;
  // The first text goes straight into the model, so the parent gets no EN_UPDATE or EN_CHANGE for
  // it.
  if (create != nullptr && create->lpszName != nullptr) record->text.SetText(create->lpszName);
  return record;
}

LRESULT HandleMessage(HWND window, EditControl& edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintEdit(window, edit);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole field
    case WM_SETFONT:
      // The handle is only kept for drawing and measuring; the field does not delete it, as the
      // dialog's record does that for a font it owns.
      edit.font = wParam;
      if (LOWORD(lParam)) Refresh(window, edit);
      return 0;
    case WM_GETFONT:
      return edit.font;
    case WM_SETTEXT:
      SetText(edit, lParam);
      Changed(window, edit);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(edit, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return edit.text.Length();
    case WM_GETDLGCODE:
      // Asking for the arrows makes IsDialogMessage pass them on to OnKeyDown; Tab, Enter and
      // Escape are not asked for and stay with the dialog manager.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(window, edit, message == WM_SETFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      OnChar(window, edit, LOBYTE(wParam));
      return 0;
    case WM_KEYDOWN:
      // A key whose character the field cannot hold types nothing: the beep says so.
      if (KeyDownRefusedCharacter(window, wParam, lParam)) MessageBeep(0);
      OnKeyDown(window, edit, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(window, edit, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(window, edit, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(edit);
      return 0;
    case EM_GETSEL:
      // A selection from 2 to 5 returns 0x00050002, the start in the low word.
      return MAKELONG(edit.text.SelectionStart(), edit.text.SelectionEnd());
    case EM_SETSEL:
      // A long parameter of 0xFFFF0000 becomes Select(0, -1).
      edit.text.Select(SelectionEnd(LOWORD(lParam)), SelectionEnd(HIWORD(lParam)));
      Refresh(window, edit);
      return TRUE;
    case EM_LIMITTEXT:
      edit.text.SetLimit(wParam);
      return 0;
    case EM_SETPASSWORDCHAR:
      edit.mask = static_cast<char>(LOBYTE(wParam));
      Refresh(window, edit);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlEntry(window, message, wParam, lParam, Make, HandleMessage);
}

}  // namespace win16
