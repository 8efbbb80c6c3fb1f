// Dialogs for in-process tests: a module holding test templates, and a dialog procedure whose
// behaviour each test sets, so that tests can drive DialogBox and MessageBox through scripted
// keys and clicks and look at what the dialog saw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/platform_fixture.h"
#include "win16/windows.h"

namespace win16 {

// Ids of the test template "edit dialog": label, edit, label, OK (default), Cancel, as the
// configuration dialog lays them out.
constexpr int kEditId = 1001;
constexpr WORD kEditDialog = 100;

DialogItem Label(std::string text, SHORT x, SHORT y, SHORT width);
DialogItem Edit(SHORT id, SHORT x, SHORT y, SHORT width, DWORD extraStyle = ES_AUTOHSCROLL);
DialogItem PushButton(std::string text, SHORT id, SHORT x, SHORT y, DWORD extraStyle = 0);

// The edit dialog's template; tests add or change controls before running it.
DialogTemplate EditDialogTemplate();

ModuleDefinition ModuleWithDialogs(std::vector<DialogTemplate> dialogs);

// What the test dialog procedure does with each message: the test's own handler first (its
// answer is the procedure's result when it returns a value), then the usual answers: TRUE for
// WM_INITDIALOG, and EndDialog(id) for a command from OK or Cancel after noting the edit's
// text.
using DialogHandler = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;

struct DialogRun {
  DialogHandler handler;
  std::vector<MSG> commands;  // every WM_COMMAND the dialog got, in order (hwnd = dialog)
  std::string editTextAtEnd;
  int result = 0;
};

// Runs DialogBox(template id) with the test procedure; `script` is appended first.
DialogRun RunDialog(const TestPlatform& platform, WORD templateId, std::string_view script,
                    DialogHandler handler = {}, HWND owner = 0);

// A message filter that a test installs for the length of a scope; it sees every message of
// the modal loops and answers for the chain.
using FilterHandler = std::function<DWORD(int code, const MSG& message)>;
class ScopedMessageFilter {
 public:
  explicit ScopedMessageFilter(FilterHandler handler);
  ~ScopedMessageFilter();
  ScopedMessageFilter(const ScopedMessageFilter&) = delete;
  ScopedMessageFilter& operator=(const ScopedMessageFilter&) = delete;
};

// The screen rectangle of a window, and its centre as a script `move` line.
RECT ScreenRectOf(HWND window);
std::string MoveTo(int x, int y);
std::string MoveToCentreOf(HWND window);

}  // namespace win16
