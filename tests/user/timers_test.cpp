// Timers on the virtual clock: exact due times, replacing, the shortest interval, no pile-up.
#include "user/user_fixture.h"

namespace win16 {
namespace {

// Each test gets one window, and its handler notes every WM_TIMER, then returns nullopt so that
// DefWindowProc still receives the message. The recorded ticks are compared as absolute values, so
// the expected lists rely on the virtual clock standing at 0 when a test begins.
class Timers : public UserTest {
 protected:
  Timers() : window_(MakeWindow({0, 0, 10, 10})) {
    Pump();
    Handle(window_, [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_TIMER) ticks_.emplace_back(wParam, GetTickCount());
      return std::nullopt;
    });
  }
  const HWND window_;
  std::vector<std::pair<WPARAM, DWORD>> ticks_;  // timer id, tick count when handled
};

TEST_F(Timers, FireAtExactlyTheirDueTimes) {
  EXPECT_EQ(SetTimer(window_, 200, 1000, nullptr), 200);
  SetTimer(window_, 7, 300, nullptr);
  // The wait ends exactly on the seventh expiry of timer 7 (7 × 300 = 2100), so an expiry on the
  // last millisecond must still be delivered.
  Run("wait 2100\n");
  EXPECT_EQ(ticks_, (std::vector<std::pair<WPARAM, DWORD>>{{7, 300},
                                                           {7, 600},
                                                           {7, 900},
                                                           {200, 1000},
                                                           {7, 1200},
                                                           {7, 1500},
                                                           {7, 1800},
                                                           {200, 2000},
                                                           {7, 2100}}));
}

TEST_F(Timers, SettingTheSameIdAgainReplacesTheInterval) {
  SetTimer(window_, 1, 1000, nullptr);
  Run("wait 400\n");
  // The new interval counts from this call: 400 + 100 = 500, then 600. The run ends at 650, before
  // 700 comes due.
  SetTimer(window_, 1, 100, nullptr);
  Run("wait 250\n");
  EXPECT_EQ(ticks_, (std::vector<std::pair<WPARAM, DWORD>>{{1, 500}, {1, 600}}));
}

TEST_F(Timers, ZeroIntervalFiresAfterTheShortestInterval) {
  SetTimer(window_, 1, 0, nullptr);
  Run("wait 120\n");
  EXPECT_EQ(ticks_, (std::vector<std::pair<WPARAM, DWORD>>{{1, 55}, {1, 110}}));
}

TEST_F(Timers, ATimerThatCameDueManyTimesWaitsAsOneMessage) {
  SetTimer(window_, 1, 10, nullptr);
  PostMessage(window_, WM_USER, 0, 0);
  // The program is busy with WM_USER for 95 ms, in a loop that takes nothing but a key.
  Handle(window_, [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) {
      // The handler feeds the script itself, so the 95 ms pass inside WM_USER while the timer
      // expires at 10, 20 and so on up to 90.
      platform().Append("wait 95\nkey A\nwait 5\n");
      MSG key;
      // The filter lets only WM_KEYDOWN through, so the due timer has to wait until this handler
      // returns at 95.
      GetMessage(&key, 0, WM_KEYDOWN, WM_KEYDOWN);
    }
    if (message == WM_TIMER) ticks_.emplace_back(wParam, GetTickCount());
    return std::nullopt;
  });
  Run("");
  // One message for the nine expiries missed, and the rhythm kept.
  EXPECT_EQ(ticks_, (std::vector<std::pair<WPARAM, DWORD>>{{1, 95}, {1, 100}}));
}

TEST_F(Timers, KillTimerStopsItAndAFailedSetStartsNone) {
  SetTimer(window_, 1, 100, nullptr);
  Run("wait 150\n");
  EXPECT_TRUE(KillTimer(window_, 1));
  EXPECT_FALSE(KillTimer(window_, 1));
  Ctx().faults.Inject(Fault::SetTimer);
  // A fault-refused set must return 0, and the run to 650 below would show any tick of id 2.
  EXPECT_EQ(SetTimer(window_, 2, 100, nullptr), 0);
  Ctx().faults.ClearAll();
  Run("wait 500\n");
  EXPECT_EQ(ticks_, (std::vector<std::pair<WPARAM, DWORD>>{{1, 100}}));
}

TEST_F(Timers, ADestroyedWindowsTimersStop) {
  SetTimer(window_, 1, 100, nullptr);
  DestroyWindow(window_);
  Run("wait 500\n");
  EXPECT_TRUE(ticks_.empty());
}

// RecordTimer is passed as a plain function pointer and cannot reach the fixture, so its calls are
// kept here, and the test clears them first.
std::vector<std::pair<HWND, UINT>> procedureCalls;

void RecordTimer(HWND window, UINT message, UINT id, DWORD time) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(time, GetTickCount());
  procedureCalls.emplace_back(window, id);
}

TEST_F(Timers, ATimerWithAProcedureHasItCalledByDispatch) {
  procedureCalls.clear();
  SetTimer(window_, 5, 100, RecordTimer);
  // Without a window the id passed in is not kept; the returned one identifies the timer in the
  // calls below.
  const UINT windowless = SetTimer(0, 0, 150, RecordTimer);
  ASSERT_NE(windowless, 0);
  EXPECT_EQ(SetTimer(0, 0, 150, nullptr), 0) << "a timer without window needs a procedure";
  Run("wait 200\n");
  EXPECT_TRUE(ticks_.empty()) << "the window procedure is not called";
  EXPECT_EQ(procedureCalls,
            (std::vector<std::pair<HWND, UINT>>{{window_, 5}, {0, windowless}, {window_, 5}}));
}

}  // namespace
}  // namespace win16
