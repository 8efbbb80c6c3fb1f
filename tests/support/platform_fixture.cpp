/*
 * Starts the platform on a headless host, drives it with script lines through an ordinary message
 * loop, and reads back profile files and window images.
 */
#include "support/platform_fixture.h"

#include "support/file_text.h"
#include "win16/user.h"

namespace win16 {

TestPlatform::TestPlatform(PlatformSetup setup) {
  auto host = std::make_unique<HeadlessHost>(setup.screen, setup.startTicks, Script{},
                                             AtScriptEnd::Throw, setup.scale);
  // The raw pointer is taken before the move, which leaves the local unique_ptr empty; the
  // accessors use it afterwards.
  host_ = host.get();
  instance_ = StartPlatform(std::move(host), setup.module ? *setup.module : TheModule(),
                            PlatformOptions{profiles_.path()});
}

TestPlatform::~TestPlatform() {
  StopPlatform();
}

// GetMessage returns zero only for WM_QUIT, which gives false; a script that runs out throws from
// inside the loop.
bool TestPlatform::RunMessageLoop(std::string_view script) const {
  Append(script);
  try {
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  } catch (const ScriptEnded&) {
    return true;
  }
  return false;
}

std::optional<std::string> TestPlatform::ReadProfile(std::string_view fileName) const {
  return ReadFileText(profiles_ / fileName);
}

void TestPlatform::WriteProfile(std::string_view fileName, std::string_view contents) const {
  WriteFileText(profiles_ / fileName, contents);
}

::testing::AssertionResult TestPlatform::WindowMatchesGolden(HWND window, std::string_view name,
                                                             GoldenTolerance tolerance) const {
  if (!IsWindow(window)) return ::testing::AssertionFailure() << "there is no window to compare";
  RECT area{};
  GetWindowRect(window, &area);
  // The window's rectangle is in screen coordinates, so it crops the full screenshot directly.
  return MatchesGolden(Cropped(Screenshot(), area), name, tolerance);
}

}  // namespace win16
