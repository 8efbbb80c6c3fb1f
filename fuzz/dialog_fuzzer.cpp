// Dialogs built from arbitrary templates: any style, size, font and controls, of the
// platform's classes or none that exists, made, shown, painted and destroyed.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_platform.h"
#include "user/dialogs/dialog_window.h"
#include "win16/windows.h"

namespace {

constexpr const char* kClasses[] = {"static", "edit", "button", "cpArrow", "", "nonesuch"};

BOOL DialogProcedure(HWND, UINT, WPARAM, LPARAM) {
  // FALSE reports the message as unhandled, which leaves it to the dialog's default handling.
  return FALSE;
}

// The order of these statements decides which input bytes feed which field, so reordering them
// changes what a saved input builds. Once the bytes run out, strings come back empty and integers
// take their type's minimum, -32768 for a SHORT.
win16::DialogItem Item(FuzzedDataProvider& input) {
  win16::DialogItem item;
  item.className = input.PickValueInArray(kClasses);
  item.text = input.ConsumeRandomLengthString(40);
  item.id = input.ConsumeIntegral<SHORT>();
  item.x = input.ConsumeIntegral<SHORT>();
  item.y = input.ConsumeIntegral<SHORT>();
  item.width = input.ConsumeIntegral<SHORT>();
  item.height = input.ConsumeIntegral<SHORT>();
  item.style = input.ConsumeIntegral<DWORD>();
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace win16;
  HINSTANCE instance = FuzzPlatform();
  FuzzedDataProvider input(data, size);
  DialogTemplate dialog{};
  dialog.style = input.ConsumeIntegral<DWORD>();
  dialog.x = input.ConsumeIntegral<SHORT>();
  dialog.y = input.ConsumeIntegral<SHORT>();
  dialog.width = input.ConsumeIntegral<SHORT>();
  dialog.height = input.ConsumeIntegral<SHORT>();
  dialog.caption = input.ConsumeRandomLengthString(40);
  dialog.fontPoints = input.ConsumeIntegralInRange<WORD>(0, 72);
  dialog.fontFace = input.ConsumeBool() ? "MS Sans Serif" : input.ConsumeRandomLengthString(20);
  // Exhausted input gives a count of 0, so a very short input makes a dialog without controls.
  for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
    dialog.items.push_back(Item(input));
  }
  HWND window = CreateDialogFromTemplate(instance, dialog, 0, DialogProcedure);
  // A template that yields no window is an ordinary outcome, not a finding.
  if (window == 0) return 0;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child != 0;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Sent directly, so a control's focus code runs whether or not it could take the focus in
    // normal use.
    SendMessage(child, WM_SETFOCUS, 0, 0);
    UpdateWindow(child);
  }
  // The fuzzer calls this function over and over in one process, so a window left behind would
  // carry over into later runs.
  DestroyWindow(window);
  return 0;
}
