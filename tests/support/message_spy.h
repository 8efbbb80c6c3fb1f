// Records every message that the platform delivers to window procedures (number, parameters,
// sent or posted), so that a test can compare the traffic with the table it expects and see
// what came instead on a mismatch.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "user/user_state.h"

namespace win16 {

struct SpiedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  Delivery delivery;
};

// One row of an expected table; a parameter or delivery left out matches anything.
struct ExpectedMessage {
  HWND window;
  UINT message;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
  std::optional<Delivery> delivery = std::nullopt;
};

class MessageSpy {
 public:
  // Records the messages of every window; Watch narrows it to chosen ones.
  MessageSpy();
  ~MessageSpy();
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;

  void Watch(HWND window) { watched_.insert(window); }
  // Messages that say nothing about the behaviour under test (WM_NCHITTEST, say).
  void Ignore(std::initializer_list<UINT> messages) { ignored_.insert(messages); }
  // Records only these messages.
  void Only(std::initializer_list<UINT> messages) { only_.insert(messages); }
  void Clear() { recorded_.clear(); }

  const std::vector<SpiedMessage>& Messages() const { return recorded_; }
  // The numbers recorded for one window, in order.
  std::vector<UINT> NumbersFor(HWND window) const;
  // The recorded traffic equals `expected`, row for row.
  ::testing::AssertionResult Matches(const std::vector<ExpectedMessage>& expected) const;

 private:
  int observer_;
  std::set<HWND> watched_;
  std::set<UINT> ignored_;
  std::set<UINT> only_;
  std::vector<SpiedMessage> recorded_;
};

// A message's name for failure output, "WM_PAINT" or "0x0123".
std::string MessageName(UINT message);

}  // namespace win16
