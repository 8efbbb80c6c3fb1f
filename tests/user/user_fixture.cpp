/*
 * Connects the test window class to per-window handlers and drives the message loop. Window
 * creation and dispatch both reach the static Procedure, which finds the running fixture through
 * current_ and looks up the window's handler there. A window without a handler, or a handler that
 * gives no answer, falls through to DefWindowProc.
 */
#include "user/user_fixture.h"

namespace win16 {

UserTest* UserTest::current_ = nullptr;

UserTest::UserTest() {
  current_ = this;
  RegisterTestClass();
}

void UserTest::RestartWith(PlatformSetup setup) {
  // Handlers are keyed by window handle, and those handles belong to the platform about to be
  // replaced.
  handlers_.clear();
  Restart(std::move(setup));
  RegisterTestClass();
}

void UserTest::RegisterTestClass() {
  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = platform().instance();
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.hbrBackground = COLOR_WINDOW + 1;
  windowClass.lpszClassName = kTestClass;
  RegisterClass(&windowClass);
}

UserTest::~UserTest() {
  // The base class is torn down after this body, so a late message must not look into the
  // destroyed handler map.
  current_ = nullptr;
}

LRESULT UserTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (current_ != nullptr) {
    auto found = current_->handlers_.find(window);
    if (found != current_->handlers_.end()) {
      // The test is for presence, so an answer of 0 counts and is returned.
      if (std::optional<LRESULT> answer = found->second(window, message, wParam, lParam)) {
        return *answer;
      }
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND UserTest::MakeWindow(RECT rect, DWORD style, DWORD exStyle, HWND parent) {
  return CreateWindowEx(exStyle, kTestClass, "Test", style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent, 0,
                        platform().instance(), nullptr);
}

HWND UserTest::MakeChild(HWND parent, RECT rect, WORD id, DWORD style) {
  return CreateWindow(kTestClass, "", style, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, parent, id, platform().instance(), nullptr);
}

void UserTest::Pump() {
  MSG message;
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

void UserTest::Run(std::string_view script) {
  platform().RunMessageLoop(script);
}

bool SameColor(RGBQUAD seen, COLORREF expected) {
  return seen.rgbRed == GetRValue(expected) && seen.rgbGreen == GetGValue(expected) &&
         seen.rgbBlue == GetBValue(expected);
}

}  // namespace win16
