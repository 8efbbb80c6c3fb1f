// Procedure instances, the pen extensions' entry and the tick count.
#include <gtest/gtest.h>

#include "kernel/pen_extensions.h"
#include "kernel/proc_instances.h"
#include "support/platform_fixture.h"
#include "win16/windows.h"

namespace win16 {
namespace {

using ProceduresTest = PlatformTest;

// The two procedures only supply distinct addresses; MakeProcInstanceOf is expected to hand the
// same address back, so the test can compare it directly.
LRESULT SomeWindowProc(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}
BOOL SomeDialogProc(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

TEST_F(ProceduresTest, ProcInstancesAreTheProceduresAndAreCounted) {
  WNDPROC window = MakeProcInstanceOf(&SomeWindowProc, platform().instance());
  DLGPROC first = MakeProcInstanceOf(&SomeDialogProc, platform().instance());
  DLGPROC second = MakeProcInstanceOf(&SomeDialogProc, platform().instance());
  EXPECT_EQ(window, &SomeWindowProc);
  EXPECT_EQ(first, &SomeDialogProc);
  EXPECT_EQ(LiveProcInstanceCount(), 3u);
  FreeProcInstanceOf(first);
  FreeProcInstanceOf(window);
  FreeProcInstanceOf(window);  // freeing more often than made changes nothing more
  // Three made, less one dialog and one window, leaves one. The surplus free of the window
  // procedure must not take away the remaining dialog instance, so the count has to be kept per
  // procedure.
  EXPECT_EQ(LiveProcInstanceCount(), 1u);
  FreeProcInstanceOf(second);
  EXPECT_EQ(LiveProcInstanceCount(), 0u);

  Ctx().faults.Inject(Fault::ProcInstance);
  // A make that fails gives null and is not counted.
  EXPECT_EQ(MakeProcInstanceOf(&SomeDialogProc, platform().instance()), nullptr);
  EXPECT_EQ(LiveProcInstanceCount(), 0u);
}

int penCalls = 0;
void PenEntry(WORD, BOOL) {
  ++penCalls;
}

TEST_F(ProceduresTest, PenExtensionsAreAbsentUntilInstalled) {
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
  EXPECT_EQ(GetProcAddress(platform().instance(), "RegisterPenApp"), nullptr);

  InstallPenExtensions(&PenEntry);
  // The metric doubles as the module handle: 0 while absent, otherwise what GetProcAddress takes.
  auto pen = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  ASSERT_NE(pen, 0);
  EXPECT_NE(pen, platform().instance());
  auto entry = reinterpret_cast<REGISTERPENAPP>(GetProcAddress(pen, "RegisterPenApp"));
  ASSERT_EQ(entry, &PenEntry);
  EXPECT_EQ(GetProcAddress(pen, "SomethingElse"), nullptr);
  // MAKEINTRESOURCE packs an ordinal into the pointer, so this name must not be read as text.
  EXPECT_EQ(GetProcAddress(pen, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(GetProcAddress(platform().instance(), "RegisterPenApp"), nullptr);
}

TEST_F(ProceduresTest, TickCountIsTheHostsClock) {
  PlatformSetup setup;
  // Above 2147483647, so a tick count passing through a signed 32-bit value would show. The exact
  // match also needs a clock that stands still between Restart and the call.
  setup.startTicks = 4000000000u;
  Restart(std::move(setup));
  EXPECT_EQ(GetTickCount(), 4000000000u);
}

}  // namespace
}  // namespace win16
