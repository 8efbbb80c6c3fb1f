// Windows for USER's tests: a test class whose procedure hands each message to a handler the
// test sets per window (DefWindowProc otherwise), and ways to run the message loop.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "support/message_spy.h"
#include "support/platform_fixture.h"
#include "win16/windows.h"

namespace win16 {

// An answer for the message, or nullopt to leave it to DefWindowProc.
using WindowHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

constexpr const char* kTestClass = "UserTestWindow";

class UserTest : public PlatformTest {
 protected:
  UserTest();
  ~UserTest() override;

  // A top-level window of the test class; visible unless `style` says otherwise.
  HWND MakeWindow(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                  HWND parent = 0);
  HWND MakeChild(HWND parent, RECT rect, WORD id = 1, DWORD style = WS_CHILD | WS_VISIBLE);
  void Handle(HWND window, WindowHandler handler) { handlers_[window] = std::move(handler); }
  // A fresh platform of `setup`, the test class registered again.
  void RestartWith(PlatformSetup setup);

  // Handles everything that is ready, asking the host for nothing.
  void Pump();
  // Runs the message loop while `script` lasts.
  void Run(std::string_view script);

  // What a person sees at a screen point.
  RGBQUAD ColorAt(int x, int y) { return platform().screen().ColorAt(x, y); }

  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void RegisterTestClass();

  static UserTest* current_;
  std::map<HWND, WindowHandler> handlers_;
};

// The colour of RGB(r, g, b) as the screen holds it, for comparison with ColorAt.
bool SameColor(RGBQUAD seen, COLORREF expected);

}  // namespace win16
