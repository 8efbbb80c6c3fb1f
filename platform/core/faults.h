// Failure injection: tests make chosen platform operations fail, so that every failure path of
// the module can be walked.
#pragma once

#include <array>
#include <cstddef>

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
  WinHelp,
  RegisterWindowMessage,
  LoadResource,
  LockResource,
  CreateDIBitmap,
  CreateCompatibleDC,
  Count
};

class Faults {
 public:
  // From now on, let `succeedFirst` calls of the operation succeed, then fail every later one.
  void Inject(Fault fault, int succeedFirst = 0) {
    Entry& entry = entries_[Index(fault)];
    entry.armed = true;
    entry.remainingSuccesses = succeedFirst;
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
    return true;
  }

 private:
  struct Entry {
    bool armed = false;
    int remainingSuccesses = 0;
  };
  static std::size_t Index(Fault fault) { return static_cast<std::size_t>(fault); }
  std::array<Entry, static_cast<std::size_t>(Fault::Count)> entries_{};
};

}  // namespace win16
