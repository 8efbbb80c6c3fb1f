// The message queue: what comes first, the quit message, peeking, sending, registered numbers.
#include <deque>

#include "support/temp_dir.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

using MessageQueue = UserTest;

// A host whose clock moves when the program works: `Spend` is the time a drawing takes. Once
// nothing is left to wait for, it asks the program to end.
class BusyHost final : public Host {
 public:
  Surface& Screen() override { return screen_; }
  DWORD Ticks() override { return now_; }
  // Queued events come out first, at no cost in time. With the queue empty, a deadline is met by
  // moving the clock straight to it, so no real waiting happens; nullopt then tells the caller
  // that time passed without an event.
  std::optional<HostEvent> NextEvent(std::optional<DWORD> deadline) override {
    if (!events.empty()) {
      HostEvent event = events.front();
      events.pop_front();
      return event;
    }
    if (!deadline) return HostEvent{.type = HostEvent::Type::Terminate};
    // The signed difference keeps the clock from going backwards and holds across wraparound. With
    // now_ at 60 and a deadline of 20 it is -40, so the clock stays at 60; with a deadline of 70
    // it is 10 and the clock jumps to 70.
    if (static_cast<std::int32_t>(*deadline - now_) > 0) now_ = *deadline;
    return std::nullopt;
  }
  void Present(const RECT&) override {}
  void MoveCursor(POINT) override {}
  void ShowPointer(bool) override {}
  void TopLevelWindowsChanged(std::span<const TopLevelWindow>) override {}
  bool ShowHelp(const HelpRequest&) override { return true; }
  void Beep() override {}

  void Spend(DWORD milliseconds) { now_ += milliseconds; }
  std::deque<HostEvent> events;

 private:
  Surface screen_{64, 48, 8};
  DWORD now_ = 0;
};

// The window procedure is a plain function with no context of its own, so it reaches the host
// through this pointer. It owns nothing: the host itself is handed to StartPlatform.
BusyHost* busyHost = nullptr;

// Each tick draws for five times the timer's interval; during the third a key is pressed, during
// the fifth the program is asked to end.
LRESULT SlowDrawing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The count outlives a window because it is static; the reset at WM_CREATE lets the test run
  // again in one process.
  static int ticks = 0;
  if (message == WM_CREATE) ticks = 0;
  if (message == WM_TIMER) {
    // The timer's interval is 10, so after 50 the next tick is already overdue when the procedure
    // returns. From then on a timer is always ready to compete with whatever else waits.
    busyHost->Spend(50);
    ++ticks;
    if (ticks == 3) {
      busyHost->events.push_back(HostEvent{.type = HostEvent::Type::KeyDown, .virtualKey = 'A'});
    }
    if (ticks == 5) busyHost->events.push_back(HostEvent{.type = HostEvent::Type::Terminate});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(MessageQueueBusy, InputAndTheEndOfTheRunComeBeforeATimerThatIsAlwaysDue) {
  TempDir profiles("profiles");
  auto host = std::make_unique<BusyHost>();
  // The address has to be taken before the move below, which leaves `host` empty.
  busyHost = host.get();
  HINSTANCE instance = StartPlatform(std::move(host), TheModule(), {profiles.path()});
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = SlowDrawing;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "SlowDrawing";
  ASSERT_TRUE(RegisterClass(&windowClass));
  HWND window =
      CreateWindow("SlowDrawing", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, 0, 0, instance, nullptr);
  SetFocus(window);
  SetTimer(window, 1, 10, nullptr);
  std::vector<UINT> seen;
  MSG message;
  bool ended = false;
  // The bound of 100 ends the loop if ticks keep the end request from ever being read. In that
  // case the right side is not evaluated again and `ended` stays false, which the last check
  // reports.
  while (seen.size() < 100 && !(ended = !GetMessage(&message, 0, 0, 0))) {
    if (message.message == WM_TIMER || message.message == WM_KEYDOWN) {
      seen.push_back(message.message);
    }
    DispatchMessage(&message);
  }
  StopPlatform();
  // The key queued during the third tick is read fourth, ahead of the overdue timer. Two more
  // ticks bring the count to five, and the end request queued there is read before a sixth.
  EXPECT_EQ(seen,
            (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_TIMER, WM_KEYDOWN, WM_TIMER, WM_TIMER}));
  EXPECT_TRUE(ended) << "the request to end was not read";
}

TEST_F(MessageQueue, PostedComeBeforeInputBeforePaintBeforeTimers) {
  const HWND window = MakeWindow({0, 0, 100, 100});
  // Takes the messages left over from making the window, so that the order gathered below holds
  // only what this test causes.
  Pump();
  SetTimer(window, 1, 10, nullptr);
  SetTimer(window, 2, 10, nullptr);
  // Both timers fall due after the same wait of 10. The GetMessage below takes one of them and
  // leaves the other for the comparison.
  platform().Append("wait 10\n");
  MSG message;
  ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
  ASSERT_EQ(message.message, WM_TIMER);
  // Timer 2 is due as well; now one of every kind waits.
  InvalidateRect(window, nullptr, TRUE);
  // The point lies inside the window, so the move becomes a WM_MOUSEMOVE for it. It and the posted
  // message are made in the reverse of the order expected.
  SetCursorPos(5, 5);
  PostMessage(window, WM_USER, 0, 0);
  std::vector<UINT> order;
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    order.push_back(message.message);
    // Dispatching matters for WM_PAINT: it keeps coming back until the update region is validated,
    // which the default procedure does here. Without it the loop would not run dry.
    DispatchMessage(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, QuitEndsTheLoopWithItsCode) {
  const HWND window = MakeWindow({0, 0, 10, 10});
  Pump();
  PostMessage(window, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG message;
  // The message posted before the quit is still delivered, and GetMessage returns false only when
  // it takes WM_QUIT itself.
  ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
  EXPECT_EQ(message.message, WM_USER);
  EXPECT_FALSE(GetMessage(&message, 0, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3);
  EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE)) << "one quit, taken once";
}

TEST_F(MessageQueue, PeekingWithoutRemovingLeavesTheMessageAndFiltersApply) {
  const HWND first = MakeWindow({0, 0, 10, 10});
  const HWND second = MakeWindow({20, 0, 30, 10});
  Pump();
  PostMessage(first, WM_USER + 1, 1, 0);
  PostMessage(second, WM_USER + 2, 2, 0);
  MSG message;
  // The same message must still be there for the last PeekMessage of this test, which takes it
  // with PM_REMOVE.
  ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  // The window filter passes over the older message for `first`, so a filtered read may take
  // messages out of posting order.
  ASSERT_TRUE(PeekMessage(&message, second, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);
  // WM_USER + 2 is already taken and WM_USER + 1 lies below the range, so nothing matches. The
  // next call has WM_USER + 1 as its upper bound and finds it, since both ends are inclusive.
  EXPECT_FALSE(PeekMessage(&message, 0, WM_USER + 2, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&message, 0, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(message.hwnd, first);
  EXPECT_EQ(message.wParam, 1);
}

TEST_F(MessageQueue, DispatchCallsTheProcedureAndSendDoesAtOnce) {
  const HWND window = MakeWindow({0, 0, 10, 10});
  Pump();
  std::vector<std::pair<UINT, bool>> seen;
  Handle(window, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // System messages go on to DefWindowProc, which keeps them out of `seen`.
    if (message < WM_USER) return std::nullopt;
    seen.emplace_back(message, lParam == 1);
    return message == WM_USER ? 77 : 0;
  });
  // Posted first, yet recorded second: the send below runs the procedure before it returns, while
  // this one waits for Pump. An lParam of 1 marks the sent message in the record.
  PostMessage(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 1), 77);
  Pump();
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, bool>>{{WM_USER, true}, {WM_USER + 1, false}}));
}

TEST_F(MessageQueue, PostedMessagesGoWithTheirWindow) {
  const HWND doomed = MakeWindow({0, 0, 10, 10});
  const HWND other = MakeWindow({20, 0, 30, 10});
  Pump();
  PostMessage(doomed, WM_USER, 0, 0);
  PostMessage(other, WM_USER, 0, 0);
  DestroyWindow(doomed);
  MSG message;
  // The filter admits WM_USER alone, so messages caused by the destruction cannot satisfy it. The
  // first one posted was for `doomed`, so getting `other` shows that it was dropped.
  ASSERT_TRUE(PeekMessage(&message, 0, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(message.hwnd, other);
  EXPECT_FALSE(PeekMessage(&message, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(MessageQueue, RegisteredMessagesShareANumberPerTextWhateverTheCase) {
  const UINT help = RegisterWindowMessage("ScreenSaver.Quorvellandine");
  EXPECT_GE(help, REGISTERED_MESSAGE_FIRST);
  EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.quorvellandine"), help);
  EXPECT_NE(RegisterWindowMessage("Other"), help);
  Ctx().faults.Inject(Fault::RegisterWindowMessage);
  EXPECT_EQ(RegisterWindowMessage("Third"), 0);
  // The fault must be lifted before the empty text is tried, or the 0 expected there could come
  // from the fault instead.
  Ctx().faults.ClearAll();
  EXPECT_EQ(RegisterWindowMessage(""), 0);
}

TEST_F(MessageQueue, MessageTimeIsTheTimeOfTheLastMessageTaken) {
  const HWND window = MakeWindow({0, 0, 10, 10});
  Pump();
  // The key is read after the clock has moved by 250 and no wait follows it, so that is the time
  // the last message carries.
  Run("wait 250\nkey A\n");
  EXPECT_EQ(GetMessageTime(), 250u);
  EXPECT_EQ(GetFocus(), window);
}

}  // namespace
}  // namespace win16
