/*
 * Builds dialog templates in memory and runs them through DialogBox with one shared dialog
 * procedure and one shared message filter. Windows callbacks carry no pointer to the test, so both
 * reach their test through globals: RunDialog sets the current run around the DialogBox call, and
 * ScopedMessageFilter sets the filter for its lifetime. That leaves room for one run and one
 * filter at a time. Input is scripted before the dialog opens, and the results come back in the
 * DialogRun.
 */
#include "support/dialog_fixture.h"

#include <memory>
#include <optional>

namespace win16 {
namespace {

DialogRun* currentRun = nullptr;
std::unique_ptr<FilterHandler> currentFilter;
FARPROC previousFilter = nullptr;

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRun& run = *currentRun;
  // Noted before the handler is asked, so commands that the handler answers itself are recorded
  // too.
  if (message == WM_COMMAND) run.commands.push_back(MSG{dialog, message, wParam, lParam, 0, {}});
  if (run.handler) {
    // What counts is whether there is an answer, not its value: a returned FALSE also ends the
    // processing here.
    if (std::optional<BOOL> answer = run.handler(dialog, message, wParam, lParam)) return *answer;
  }
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    char text[256] = "";
    // The text is read before EndDialog, while the edit control is sure to exist; the buffer holds
    // 255 characters and the terminator.
    GetDlgItemText(dialog, kEditId, text, sizeof text);
    run.editTextAtEnd = text;
    EndDialog(dialog, wParam);
    return TRUE;
  }
  return FALSE;
}

DWORD TestFilter(int code, WPARAM wParam, LPARAM lParam) {
  // Hook rules ask that a negative code be passed down the chain unexamined.
  if (code < 0 || currentFilter == nullptr) {
    return DefHookProc(code, wParam, lParam, &previousFilter);
  }
  const MSG* message = MessageFromHookParam(lParam);
  return message == nullptr ? 0 : (*currentFilter)(code, *message);
}

}  // namespace

DialogItem Label(std::string text, SHORT x, SHORT y, SHORT width) {
  return DialogItem{"static", std::move(text), -1, x,
                    y,        width,           8,  WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT};
}

DialogItem Edit(SHORT id, SHORT x, SHORT y, SHORT width, DWORD extraStyle) {
  return DialogItem{"edit", "",    id, x,
                    y,      width, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | extraStyle};
}

DialogItem PushButton(std::string text, SHORT id, SHORT x, SHORT y, DWORD extraStyle) {
  return DialogItem{
      "button", std::move(text), id, x, y, 56, 15, WS_CHILD | WS_VISIBLE | WS_TABSTOP | extraStyle};
}

DialogTemplate EditDialogTemplate() {
  DialogTemplate dialog{
      .id = kEditDialog,
      .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
      .x = 34,
      .y = 32,
      .width = 175,
      .height = 62,
      .caption = "Test Dialog",
      .fontPoints = 8,
      .fontFace = "MS Sans Serif",
      .items = {}};
  // Dialog units from left to right: the label ends at 13 + 76 = 89, the edit spans 93 to 117 and
  // "seconds" starts at 121. The buttons end at 40 + 15 = 55, inside the height of 62.
  dialog.items = {
      Label("Delay between Images:", 13, 15, 76),
      Edit(kEditId, 93, 13, 24),
      Label("seconds", 121, 15, 28),
      PushButton("OK", IDOK, 19, 40, WS_GROUP | BS_DEFPUSHBUTTON),
      PushButton("Cancel", IDCANCEL, 97, 40),
  };
  return dialog;
}

ModuleDefinition ModuleWithDialogs(std::vector<DialogTemplate> dialogs) {
  ModuleDefinition module{.moduleName = "DLGTEST",
                          .description = "dialog tests",
                          .expectedVersion = 0x030A,
                          .exports = {},
                          .resources = {}};
  module.resources.dialogs = std::move(dialogs);
  return module;
}

DialogRun RunDialog(const TestPlatform& platform, WORD templateId, std::string_view script,
                    DialogHandler handler, HWND owner) {
  DialogRun run;
  run.handler = std::move(handler);
  // Must be set before DialogBox, which sends WM_INITDIALOG to the procedure before it returns. It
  // points to a local, so it is cleared again before the run is handed back.
  currentRun = &run;
  // DialogBox returns only when the dialog has ended, so its keys and clicks must already be
  // waiting.
  platform.Append(script);
  run.result = DialogBox(platform.instance(), MAKEINTRESOURCE(templateId), owner, TestDialogProc);
  currentRun = nullptr;
  return run;
}

ScopedMessageFilter::ScopedMessageFilter(FilterHandler handler) {
  // The handler is in place before the hook can be called, and the destructor goes the other way
  // round, removing the hook before the handler.
  currentFilter = std::make_unique<FilterHandler>(std::move(handler));
  previousFilter = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(TestFilter));
}

ScopedMessageFilter::~ScopedMessageFilter() {
  UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(TestFilter));
  currentFilter.reset();
}

RECT ScreenRectOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

std::string MoveTo(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string MoveToCentreOf(HWND window) {
  const RECT rect = ScreenRectOf(window);
  return MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace win16
