/*
 * Carries the program from start to exit. SaverMain registers with the pen extension if present,
 * loads the saver's name, hooks F1, runs the mode the command line selects, and then undoes the
 * registration and the hook. Saver mode pumps messages until quit is posted, while the
 * configuration modes block in a modal dialog, during which HelpKeyFilter turns F1 into the
 * registered help message.
 */
#include "frame/saver_main.h"

#include "frame/saver_procedures.h"
#include "frame/saver_texts.h"
#include "frame/saver_window.h"

HINSTANCE InstanceHandle;
UINT HelpMessage;
HOOKPROC HelpFilterInstance;
FARPROC PreviousHelpFilter;

namespace {

constexpr WORD kPenRegisterFlags = 1;

struct SwitchEntry {
  LPCSTR text;
  SaverSwitch mode;
};

// Compared whole and ignoring letter case, in this order; the first match decides.
constexpr SwitchEntry kSwitchTable[] = {
    {"/s", SaverSwitch::Saver},
    {"-s", SaverSwitch::Saver},
    {"s", SaverSwitch::Saver},
    {"/c", SaverSwitch::ConfigureOwnedByActive},
    {"-c", SaverSwitch::ConfigureOwnedByActive},
    {"c", SaverSwitch::ConfigureOwnedByActive},
};

REGISTERPENAPP FindPenRegistration() {
  auto penModule = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  return reinterpret_cast<REGISTERPENAPP>(GetProcAddress(penModule, "RegisterPenApp"));
}

void InstallHelpFilter() {
  // The name is the key to the message: whoever registers the same text gets the same number, so
  // SaverNameBuffer must be loaded before this.
  HelpMessage = RegisterWindowMessage(SaverNameBuffer);
  if (HelpMessage == 0) return;
  HelpFilterInstance = MakeProcInstanceOf(&HelpKeyFilter, InstanceHandle);
  PreviousHelpFilter = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(HelpFilterInstance));
}

void RemoveHelpFilter() {
  // Zero means InstallHelpFilter left before hooking, so there is nothing to undo.
  if (HelpMessage == 0) return;
  // Unhooking comes first, or the hook chain would still point at a freed procedure instance.
  UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(HelpFilterInstance));
  FreeProcInstanceOf(HelpFilterInstance);
}

WORD RunSaverMode(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                  int showState) {
  if (InitSaverWindow(instance, previousInstance, showState, commandLine) == 0) return 0;
  MSG message;
  // Ends on WM_QUIT, whose wParam is the value given to PostQuitMessage.
  while (GetMessage(&message, 0, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return message.wParam;
}

// The outermost window of the chain of child windows that starts at `window`.
HWND HelpTarget(HWND window) {
  HWND outermostChild = window;
  // Climbs through parents until a window is no child: F1 in an edit control leads to the dialog
  // holding it. If the parents run out first, the last child seen is the answer.
  while (window != 0 && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
    outermostChild = window;
    window = GetWindowWord(window, GWW_HWNDPARENT);
  }
  return window != 0 ? window : outermostChild;
}

}  // namespace

SaverSwitch ReadSaverSwitch(LPCSTR commandLine) {
  for (const SwitchEntry& entry : kSwitchTable) {
    if (lstrcmpi(commandLine, entry.text) == 0) return entry.mode;
  }
  // Anything but a bare switch ends here, so an empty line and "/s x" both open the configuration
  // dialog.
  return SaverSwitch::ConfigureWithoutOwner;
}

WORD SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState) {
  InstanceHandle = instance;
  REGISTERPENAPP registerPenApp = FindPenRegistration();
  if (registerPenApp != nullptr) registerPenApp(kPenRegisterFlags, TRUE);
  LoadString(InstanceHandle, kSaverNameString, SaverNameBuffer, kSaverNameSize);
  InstallHelpFilter();

  WORD exitValue = 0;
  switch (ReadSaverSwitch(commandLine)) {
    case SaverSwitch::Saver:
      exitValue = RunSaverMode(instance, previousInstance, commandLine, showState);
      break;
    case SaverSwitch::ConfigureOwnedByActive:
      exitValue = RunConfigureDialog(instance, 1);
      break;
    case SaverSwitch::ConfigureWithoutOwner:
      exitValue = RunConfigureDialog(instance, 0);
      break;
  }

  if (registerPenApp != nullptr) registerPenApp(kPenRegisterFlags, FALSE);
  RemoveHelpFilter();
  return exitValue;
}

WORD RunConfigureDialog(HINSTANCE instance, WORD ownedByActive) {
  DLGPROC procedure = MakeProcInstanceOf(&SCREENSAVERCONFIGUREDIALOG, instance);
  if (procedure == nullptr) return 0;
  HWND owner = ownedByActive != 0 ? GetActiveWindow() : 0;
  // The result is 1 even when the classes fail to register and no dialog appears; 0 tells only
  // that the procedure instance could not be made.
  if (RegisterSaverDialogClasses(instance) != 0) {
    SaverWindow = 0;
    DialogBox(instance, MAKEINTRESOURCE(kConfigureDialogTemplate), owner, procedure);
  }
  // DialogBox returns after the dialog has closed, so nothing calls the procedure any more.
  FreeProcInstanceOf(procedure);
  return 1;
}

DWORD HelpKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
  // The hook rules require a negative code to be passed on unexamined.
  if (code < 0) return DefHookProc(code, wParam, lParam, &PreviousHelpFilter);
  if (code != MSGF_DIALOGBOX) return 0;
  const MSG* message = MessageFromHookParam(lParam);
  if (message == nullptr || message->message != WM_KEYDOWN || message->wParam != VK_F1) {
    return DefHookProc(code, wParam, lParam, &PreviousHelpFilter);
  }
  // A key-down that names no window has no dialog to help: pass it on.
  if (message->hwnd == 0) return DefHookProc(code, wParam, lParam, &PreviousHelpFilter);
  // Posted, not sent, so the filter returns before the help is handled. The 1 then marks the key
  // as consumed, and the dialog does not see it.
  PostMessage(HelpTarget(message->hwnd), HelpMessage, 0, 0);
  return 1;
}
