// The message-filter chain: install order, passing on, removal, and the loops that call it.
#include <stdexcept>

#include "user/message_loop.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

using Hooks = UserTest;

// Three filters that note who saw what, and pass on unless told to answer.
struct Chain {
  // Filters are plain function pointers and carry no object, so what they share has to be static.
  // It outlives a test, which is why the constructor resets it.
  static inline std::vector<std::string> calls;
  static inline FARPROC belowA = nullptr, belowB = nullptr, belowC = nullptr;
  static inline DWORD answerOfC = 0;

  // Writes down name, code and message number before passing on, so calls lists the filters from
  // the head of the chain downwards. A parameter that stands for no message is noted as "none".
  static DWORD Note(const char* name, int code, LPARAM lParam, FARPROC* below) {
    const MSG* message = MessageFromHookParam(lParam);
    calls.push_back(std::string(name) + ":" + std::to_string(code) + ":" +
                    (message ? std::to_string(message->message) : "none"));
    return DefHookProc(code, 0, lParam, below);
  }
  static DWORD A(int code, WPARAM, LPARAM lParam) { return Note("A", code, lParam, &belowA) + 1; }
  static DWORD B(int code, WPARAM, LPARAM lParam) { return Note("B", code, lParam, &belowB); }
  static DWORD C(int code, WPARAM, LPARAM lParam) {
    // With an answer set, C neither notes the call nor passes it on, so B and A do not see the
    // message.
    return answerOfC != 0 ? answerOfC : Note("C", code, lParam, &belowC);
  }
  static FARPROC Far(HOOKPROC filter) { return reinterpret_cast<FARPROC>(filter); }

  Chain() {
    calls.clear();
    answerOfC = 0;
    // SetWindowsHook returns the filter that was at the head until then. Installing A, B, C in
    // this order makes C the head and leaves A with nullptr below it.
    belowA = SetWindowsHook(WH_MSGFILTER, Far(A));
    belowB = SetWindowsHook(WH_MSGFILTER, Far(B));
    belowC = SetWindowsHook(WH_MSGFILTER, Far(C));
  }
};

TEST_F(Hooks, EachFilterPassesToTheOneInstalledBeforeIt) {
  Chain chain;
  EXPECT_EQ(Chain::belowA, nullptr);
  EXPECT_EQ(Chain::belowB, Chain::Far(Chain::A));
  EXPECT_EQ(Chain::belowC, Chain::Far(Chain::B));
  MSG message{0, WM_KEYDOWN, VK_F1, 0, 0, {}};
  // A, at the end, adds 1 to the 0 that DefHookProc gives past the chain's end.
  EXPECT_TRUE(CallMsgFilter(&message, MSGF_DIALOGBOX));
  // 256 is WM_KEYDOWN and 0 is MSGF_DIALOGBOX.
  EXPECT_EQ(Chain::calls, (std::vector<std::string>{"C:0:256", "B:0:256", "A:0:256"}));
}

TEST_F(Hooks, TheHeadsAnswerIsTheResult) {
  Chain chain;
  Chain::answerOfC = 0;
  // A adds 1 to what it gets, so it has to go for the chain to answer 0.
  UnhookWindowsHook(WH_MSGFILTER, Chain::Far(Chain::A));
  MSG message{0, WM_CHAR, 'x', 0, 0, {}};
  EXPECT_FALSE(CallMsgFilter(&message, MSGF_MESSAGEBOX)) << "nobody answered non-zero";
  Chain::answerOfC = 1;
  EXPECT_TRUE(CallMsgFilter(&message, MSGF_MESSAGEBOX));
  // The list holds the first call alone: in the second, C answers 1 at once without noting
  // anything.
  EXPECT_EQ(Chain::calls, (std::vector<std::string>{"C:1:258", "B:1:258"}));
}

TEST_F(Hooks, AFilterLeftByAThrowNoLongerCountsAsRunning) {
  Chain chain;
  // Static, so the lambda can use it without a capture and still convert to a plain function
  // pointer.
  static bool throwing = true;
  const auto Thrower = [](int, WPARAM, LPARAM) -> DWORD {
    if (throwing) throw std::runtime_error("the script ran out");
    return 0;
  };
  SetWindowsHook(WH_MSGFILTER, Chain::Far(Thrower));
  MSG message{0, WM_KEYDOWN, VK_F1, 0, 0, {}};
  EXPECT_THROW(CallMsgFilter(&message, MSGF_DIALOGBOX), std::runtime_error);
  throwing = false;
  // Called from outside every filter, DefHookProc goes to the filter it is given.
  FARPROC below = Chain::Far(Chain::B);
  // If the filter that threw still counted as running, the call would go on from its place in the
  // chain, to C. It goes to B instead, which passes on to A. The lParam of 0 stands for no
  // message, hence "none".
  DefHookProc(MSGF_DIALOGBOX, 0, 0, &below);
  EXPECT_EQ(Chain::calls, (std::vector<std::string>{"B:0:none", "A:0:none"}));
}

TEST_F(Hooks, AFilterRemovedFromTheMiddleIsSkipped) {
  Chain chain;
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, Chain::Far(Chain::B)));
  // B is no longer in the chain, so removing it a second time fails.
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, Chain::Far(Chain::B)));
  MSG message{0, WM_KEYUP, 0, 0, 0, {}};
  CallMsgFilter(&message, MSGF_MENU);
  // C still names B as the one below it; the chain as it stands now goes on to A.
  EXPECT_EQ(Chain::calls, (std::vector<std::string>{"C:2:257", "A:2:257"}));
}

TEST_F(Hooks, WithoutFiltersNothingIsTaken) {
  MSG message{};
  EXPECT_FALSE(CallMsgFilter(&message, MSGF_DIALOGBOX));
  FARPROC none = nullptr;
  // With no filter running and none named below, there is nothing to call and the answer is 0.
  EXPECT_EQ(DefHookProc(0, 0, 0, &none), 0u);
  EXPECT_EQ(SetWindowsHook(WH_MSGFILTER + 5, Chain::Far(Chain::A)), nullptr);
  // A was offered for another kind of hook and never joined this chain, so there is nothing to
  // remove.
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, Chain::Far(Chain::A)));
}

TEST_F(Hooks, TheMessagePointerLivesOnlyWhileTheFilterRuns) {
  static LPARAM seen;
  static MSG* pointed;
  const auto keep = [](int, WPARAM, LPARAM lParam) -> DWORD {
    seen = lParam;
    pointed = MessageFromHookParam(lParam);
    return 0;
  };
  // The plus sign turns the lambda into a function pointer, which reinterpret_cast needs.
  SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(+keep));
  MSG message{};
  CallMsgFilter(&message, MSGF_DIALOGBOX);
  EXPECT_EQ(pointed, &message);
  // The value that led to the message during the call leads to nothing once the filter has
  // returned, so a filter must not keep it for later.
  EXPECT_EQ(MessageFromHookParam(seen), nullptr);
  EXPECT_EQ(MessageFromHookParam(0x1234), nullptr);
}

TEST_F(Hooks, AModalLoopSkipsWhatAFilterTakesAndStopsAtQuit) {
  const HWND window = MakeWindow({0, 0, 10, 10});
  // Clears out the messages left from creating the window, so the filter installed below is
  // offered just the ones posted here.
  Pump();
  static std::vector<std::pair<int, UINT>> offered;
  offered.clear();
  const auto takeOdd = [](int code, WPARAM, LPARAM lParam) -> DWORD {
    const MSG* message = MessageFromHookParam(lParam);
    offered.emplace_back(code, message->message);
    // An odd wParam gives 1 and takes the message; an even one gives 0 and lets it through.
    return message->wParam % 2;
  };
  SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(+takeOdd));
  PostMessage(window, WM_USER, 1, 0);
  PostMessage(window, WM_USER, 2, 0);
  PostQuitMessage(5);
  MSG message;
  // The loop offers the message with wParam 1, sees it taken, and goes on by itself to the one
  // with 2.
  ASSERT_TRUE(GetMessageFiltered(&message, MSGF_MESSAGEBOX));
  EXPECT_EQ(message.wParam, 2);
  // FALSE means quit, but the message is still filled in, so the caller can read the exit code 5
  // from wParam.
  EXPECT_FALSE(GetMessageFiltered(&message, MSGF_MESSAGEBOX));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5);
  EXPECT_EQ(offered, (std::vector<std::pair<int, UINT>>{{MSGF_MESSAGEBOX, WM_USER},
                                                        {MSGF_MESSAGEBOX, WM_USER}}))
      << "the quit message is not offered";
}

}  // namespace
}  // namespace win16
