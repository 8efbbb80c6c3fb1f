// Pointers in message parameters. An LPARAM is 32 bits and a pointer here is 64, so a pointer
// never travels in an LPARAM itself: while a call that hands one over runs, the pointer sits in
// this table and the LPARAM carries its number. The number means nothing once the call has
// returned; a stale or made-up number yields null, never a guess at an address.
#pragma once

#include <unordered_map>

#include "win16/types.h"

namespace win16 {

class ParamPointers {
 public:
  LPARAM Add(void* pointer);
  void Remove(LPARAM param);
  void* Find(LPARAM param) const;

 private:
  std::unordered_map<LPARAM, void*> pointers_;
  LPARAM next_ = kFirst;
  // Numbers start far from the small integers that messages carry, so a number is not taken
  // for a pointer by accident.
  static constexpr LPARAM kFirst = 0x40000000;
};

// A pointer handed over in an LPARAM for the life of this object.
class PointerParam {
 public:
  explicit PointerParam(const void* pointer);
  ~PointerParam();
  PointerParam(const PointerParam&) = delete;
  PointerParam& operator=(const PointerParam&) = delete;
  LPARAM value() const { return value_; }

 private:
  LPARAM value_;
};

}  // namespace win16
