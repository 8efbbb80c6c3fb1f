// Failure injection: tests make chosen platform operations fail, so that every failure path of
// the module can be walked.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace win16 {

enum class Fault {
  RegisterClass,
  CreateWindow,
  ProcInstance,
  GlobalAlloc,
  CreatePalette,
  GetDC,
  SetTimer,
  DialogTemplate,
  CreateDialog,
  WinHelp,
  RegisterWindowMessage,
  LoadResource,
  LockResource,
  CreateDIBitmap,
  CreateCompatibleDC,
  Count
};

// The fault named `name` as the enumerator is spelt, ignoring letter case; nullopt for none.
std::optional<Fault> FaultNamed(std::string_view name);

class Faults {
 public:
  static constexpr int kEveryCall = -1;

  // From now on, let `succeedFirst` calls of the operation succeed, then fail `failTimes`
  // calls (every later one with kEveryCall), then succeed again.
  void Inject(Fault fault, int succeedFirst = 0, int failTimes = kEveryCall) {
    Entry& entry = entries_[Index(fault)];
    entry.armed = true;
    entry.remainingSuccesses = succeedFirst;
    entry.remainingFailures = failTimes;
  }
  void Clear(Fault fault) { entries_[Index(fault)] = Entry{}; }
  void ClearAll() { entries_ = {}; }

  // Called by the operation itself: true when this call is to fail.
  bool Hit(Fault fault) {
    Entry& entry = entries_[Index(fault)];
    if (!entry.armed) return false;
    if (entry.remainingSuccesses > 0) {
      --entry.remainingSuccesses;
      return false;
    }
    if (entry.remainingFailures == 0) return false;
    if (entry.remainingFailures > 0) --entry.remainingFailures;
    return true;
  }

 private:
  struct Entry {
    bool armed = false;
    int remainingSuccesses = 0;
    int remainingFailures = kEveryCall;
  };
  static std::size_t Index(Fault fault) { return static_cast<std::size_t>(fault); }
  std::array<Entry, static_cast<std::size_t>(Fault::Count)> entries_{};
};

}  // namespace win16
