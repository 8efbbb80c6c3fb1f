// Making a dialog: its font, the dialog units that font gives, the popup sized so that its client
// area is the template's size, and the controls in template order.
#include <algorithm>
#include <optional>

#include "gdi/gdi_state.h"
#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/dialog_units.h"
#include "user/dialogs/dialog_window.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// A VGA display's logical inch, which a scaled display multiplies (GetDeviceCaps LOGPIXELSY).
constexpr int kLogicalPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Average character width and height as the base units; nullopt, when there is no DC or no
// metrics, makes the whole dialog creation fail.
std::optional<DialogBaseUnits> MeasureFont(HFONT font) {
  WindowFontDC screen(0, font);
  if (screen.dc() == 0) return std::nullopt;
  TEXTMETRIC metrics{};
  if (!GetTextMetrics(screen.dc(), &metrics)) return std::nullopt;
  return DialogBaseUnits{metrics.tmAveCharWidth, metrics.tmHeight};
}

// The font a template names, in bold at its size on a display of `scale`; 0 when it names none
// (the system font serves) or the font cannot be made.
HFONT TemplateFont(const DialogTemplate& dialogTemplate, int scale) {
  if (!(dialogTemplate.style & DS_SETFONT) || dialogTemplate.fontPoints == 0) return 0;
  const int pixelsPerInch = kLogicalPixelsPerInch * scale;
  const int pixels =
      (dialogTemplate.fontPoints * pixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
  return CreateFont(-pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0,
                    dialogTemplate.fontFace.c_str());
}

// The units of the dialog's font as a display of scale 1 draws it, with the look's scale, so
// that a dialog and each of its controls show exactly that many times their size: the font drawn
// at the larger size does not measure in proportion (its hinted advances round otherwise: 13
// pixels on average at twice 8 points, not 14).
std::optional<DialogBaseUnits> MeasureUnits(const DialogTemplate& dialogTemplate, HFONT font) {
  const int scale = LookScale();
  if (scale == 1) return MeasureFont(font);
  HFONT unscaled = TemplateFont(dialogTemplate, 1);
  if (unscaled == 0)
    unscaled = CreateFont(kSystemFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "System");
  const std::optional<DialogBaseUnits> base = MeasureFont(unscaled);
  DeleteObject(unscaled);
  if (!base) return std::nullopt;
  return DialogBaseUnits{base->averageCharWidth, base->charHeight, scale};
}

int Width(const RECT& rect) {
  return rect.right - rect.left;
}
int Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

// Moves and sizes the window so that its client area has the size asked for, and keeps it on
// the screen where it fits.
void FitFrame(HWND dialog, POINT origin, int clientWidth, int clientHeight) {
  RECT window;
  RECT client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  // The frame's share is the window size less the client size: a window 200 wide with a client
  // area of 194 has 6 of frame, so a client width of 300 needs 306.
  const int width = clientWidth + Width(window) - Width(client);
  const int height = clientHeight + Height(window) - Height(client);
  // On a screen 640 wide, a dialog 300 wide asked for at 500 moves to 340. One wider than the
  // screen starts at 0 and runs off the far side, so its caption and left edge stay in reach.
  const int x = std::max(0, std::min<int>(origin.x, GetSystemMetrics(SM_CXSCREEN) - width));
  const int y = std::max(0, std::min<int>(origin.y, GetSystemMetrics(SM_CYSCREEN) - height));
  MoveWindow(dialog, x, y, width, height, FALSE);
}

}  // namespace

HFONT DialogFont(const DialogTemplate& dialogTemplate, bool& owned) {
  const HFONT font = TemplateFont(dialogTemplate, LookScale());
  owned = font != 0;
  return owned ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Takes over the font in `frame` when it is owned: the failure paths delete it here, and on
// success the dialog's record holds it until WM_NCDESTROY. A caller must not delete it after this
// call, whatever the result.
HWND CreateDialogWindow(const DialogFrame& frame) {
  if (Ctx().faults.Hit(Fault::CreateDialog)) {
    if (frame.ownsFont) DeleteObject(frame.font);
    return 0;
  }
  const DWORD exStyle = (frame.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // WS_VISIBLE is held back so that the dialog doesn't appear before its controls exist. The size
  // passed is provisional, since the frame is only measured afterwards in FitFrame.
  const HWND dialog =
      CreateWindowEx(exStyle, kDialogClassName, frame.caption.c_str(), frame.style & ~WS_VISIBLE,
                     frame.origin.x, frame.origin.y, frame.clientWidth, frame.clientHeight,
                     frame.owner, 0, frame.instance, nullptr);
  // DefDlgProc attached this record during WM_NCCREATE. The program's procedure goes in only now,
  // so it doesn't get the messages sent while the window was being created.
  DialogWindow* record = FindControl<DialogWindow>(dialog);
  if (record == nullptr) {
    if (dialog != 0) DestroyWindow(dialog);
    if (frame.ownsFont) DeleteObject(frame.font);
    return 0;
  }
  record->font = frame.font;
  record->ownsFont = frame.ownsFont;
  record->procedure = frame.procedure;
  FitFrame(dialog, frame.origin, frame.clientWidth, frame.clientHeight);
  // The program's procedure sees this message first; the record already has the font, so it stands
  // even if the procedure keeps the message to itself.
  if (frame.style & DS_SETFONT) SendMessage(dialog, WM_SETFONT, frame.font, FALSE);
  return dialog;
}

HWND AddDialogControl(HWND dialog, const DialogItem& item, const RECT& rect) {
  const HWND control =
      CreateWindowEx(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, rect.left,
                     rect.top, Width(rect), Height(rect), dialog, static_cast<HMENU>(item.id),
                     GetWindowWord(dialog, GWW_HINSTANCE), nullptr);
  if (control == 0) return 0;
  // Asked of the dialog by message, so the program's procedure can answer with another font.
  const HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  SendMessage(control, WM_SETFONT, font, FALSE);
  // The first default push button of the template is the dialog's default.
  DialogWindow* record = FindControl<DialogWindow>(dialog);
  // An id of 0 means no default yet, so later default buttons don't replace the first one found.
  if (record != nullptr && record->defaultId == 0 &&
      (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    record->defaultId = static_cast<WORD>(item.id);
  }
  return control;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                              DLGPROC procedure) {
  bool ownsFont = false;
  const HFONT font = DialogFont(dialogTemplate, ownsFont);
  const std::optional<DialogBaseUnits> base = MeasureUnits(dialogTemplate, font);
  if (!base) {
    if (ownsFont) DeleteObject(font);
    return 0;
  }
  const RECT rect = DialogUnitsToPixels(*base, dialogTemplate.x, dialogTemplate.y,
                                        dialogTemplate.width, dialogTemplate.height);
  // A template places the dialog in its owner's client coordinates, or on the screen.
  POINT origin{rect.left, rect.top};
  if (owner != 0) ClientToScreen(owner, &origin);
  const HWND dialog = CreateDialogWindow(DialogFrame{
      .style = dialogTemplate.style,
      .caption = dialogTemplate.caption,
      .origin = origin,
      .clientWidth = Width(rect),
      .clientHeight = Height(rect),
      .owner = owner,
      .instance = instance,
      .procedure = procedure,
      .font = font,
      .ownsFont = ownsFont,
  });
  if (dialog == 0) return 0;
  for (const DialogItem& item : dialogTemplate.items) {
    const RECT itemRect = DialogUnitsToPixels(*base, item.x, item.y, item.width, item.height);
    if (AddDialogControl(dialog, item, itemRect) == 0) {
      DestroyWindow(dialog);
      return 0;
    }
  }
  return dialog;
}

}  // namespace win16
