/*
 * Listens to the platform's message traffic through an observer, filters it, and keeps what is
 * left in order of arrival. Matches then compares the record with a table of expected rows, and on
 * a mismatch prints both lists in the same format so they can be read against each other.
 * Filtering happens as messages arrive, so Watch, Ignore and Only affect later messages and leave
 * recorded ones alone. The observer stays registered from the constructor to the destructor.
 */
#include "support/message_spy.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "user/message_observer.h"

namespace win16 {
namespace {

// The table is built once, on the first call. The macro turns each constant into a number and its
// own spelling, so the two cannot drift apart.
const std::map<UINT, const char*>& Names() {
  static const std::map<UINT, const char*> names = {
#define NAME(message) {message, #message}
      NAME(WM_CREATE),         NAME(WM_DESTROY),
      NAME(WM_MOVE),           NAME(WM_SIZE),
      NAME(WM_ACTIVATE),       NAME(WM_SETFOCUS),
      NAME(WM_KILLFOCUS),      NAME(WM_ENABLE),
      NAME(WM_SETTEXT),        NAME(WM_GETTEXT),
      NAME(WM_GETTEXTLENGTH),  NAME(WM_PAINT),
      NAME(WM_CLOSE),          NAME(WM_QUIT),
      NAME(WM_ERASEBKGND),     NAME(WM_SHOWWINDOW),
      NAME(WM_CTLCOLOR),       NAME(WM_ACTIVATEAPP),
      NAME(WM_SETCURSOR),      NAME(WM_MOUSEACTIVATE),
      NAME(WM_NCCREATE),       NAME(WM_NCDESTROY),
      NAME(WM_NCCALCSIZE),     NAME(WM_NCHITTEST),
      NAME(WM_NCPAINT),        NAME(WM_NCACTIVATE),
      NAME(WM_NCMOUSEMOVE),    NAME(WM_NCLBUTTONDOWN),
      NAME(WM_NCLBUTTONUP),    NAME(WM_NCLBUTTONDBLCLK),
      NAME(WM_KEYDOWN),        NAME(WM_KEYUP),
      NAME(WM_CHAR),           NAME(WM_SYSKEYDOWN),
      NAME(WM_SYSKEYUP),       NAME(WM_SYSCHAR),
      NAME(WM_COMMAND),        NAME(WM_SYSCOMMAND),
      NAME(WM_TIMER),          NAME(WM_MOUSEMOVE),
      NAME(WM_LBUTTONDOWN),    NAME(WM_LBUTTONUP),
      NAME(WM_LBUTTONDBLCLK),  NAME(WM_RBUTTONDOWN),
      NAME(WM_RBUTTONUP),      NAME(WM_RBUTTONDBLCLK),
      NAME(WM_MBUTTONDOWN),    NAME(WM_MBUTTONUP),
      NAME(WM_MBUTTONDBLCLK),  NAME(WM_QUERYNEWPALETTE),
      NAME(WM_PALETTECHANGED),
#undef NAME
  };
  return names;
}

// A missing parameter prints as "*" and a missing delivery as nothing, so an expected row shows
// what it leaves open.
std::string Describe(HWND window, UINT message, std::optional<WPARAM> wParam,
                     std::optional<LPARAM> lParam, std::optional<Delivery> delivery) {
  std::ostringstream out;
  out << "window " << window << " " << MessageName(message);
  out << " w=" << (wParam ? std::to_string(*wParam) : "*");
  out << " l=" << (lParam ? std::to_string(*lParam) : "*");
  if (delivery) out << (*delivery == Delivery::Sent ? " sent" : " posted");
  return out.str();
}

// Window and message must always agree; the other three are compared only when the expected row
// gives them.
bool RowMatches(const SpiedMessage& got, const ExpectedMessage& want) {
  return got.window == want.window && got.message == want.message &&
         (!want.wParam || *want.wParam == got.wParam) &&
         (!want.lParam || *want.lParam == got.lParam) &&
         (!want.delivery || *want.delivery == got.delivery);
}

}  // namespace

std::string MessageName(UINT message) {
  auto found = Names().find(message);
  if (found != Names().end()) return found->second;
  // "0x", four digits and the terminator take 7 of the 8 bytes; 0x0123 prints as "0x0123".
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", message);
  return text;
}

MessageSpy::MessageSpy()
    : observer_(AddMessageObserver(
          [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery delivery) {
            // An empty watch list means every window, and an empty `only_` means every message. A
            // message in both `ignored_` and `only_` is dropped, since the ignore test comes
            // first.
            if (!watched_.empty() && !watched_.contains(window)) return;
            if (ignored_.contains(message)) return;
            if (!only_.empty() && !only_.contains(message)) return;
            recorded_.push_back(SpiedMessage{window, message, wParam, lParam, delivery});
          })) {}

MessageSpy::~MessageSpy() {
  // A test may shut the platform down before its spy goes out of scope; the observer is removed
  // only while the platform still runs.
  if (PlatformRunning()) RemoveMessageObserver(observer_);
}

std::vector<UINT> MessageSpy::NumbersFor(HWND window) const {
  std::vector<UINT> numbers;
  for (const SpiedMessage& message : recorded_) {
    if (message.window == window) numbers.push_back(message.message);
  }
  return numbers;
}

::testing::AssertionResult MessageSpy::Matches(const std::vector<ExpectedMessage>& expected) const {
  // With the sizes equal, one index is valid in both lists; with unequal sizes the loop does not
  // run at all.
  bool same = recorded_.size() == expected.size();
  for (std::size_t i = 0; same && i < expected.size(); ++i) {
    same = RowMatches(recorded_[i], expected[i]);
  }
  if (same) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  // Rows count from 0, and the search stops at the end of the shorter list. If three rows were
  // expected and only the first two came, the difference is at row 2.
  while (first < recorded_.size() && first < expected.size() &&
         RowMatches(recorded_[first], expected[first])) {
    ++first;
  }
  std::ostringstream out;
  out << "first difference at row " << first << "\nexpected:\n";
  for (const ExpectedMessage& row : expected) {
    out << "  " << Describe(row.window, row.message, row.wParam, row.lParam, row.delivery) << "\n";
  }
  out << "came:\n";
  // Recorded rows have every field set, so this list shows no "*" and can be copied into an
  // expected table.
  for (const SpiedMessage& row : recorded_) {
    out << "  " << Describe(row.window, row.message, row.wParam, row.lParam, row.delivery) << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace win16
