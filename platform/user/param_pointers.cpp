/*
 * Lends a pointer to a message: PointerParam enters it in the shared table, PointerFromParam finds
 * it by number, and the destructor takes it out.
 */
#include "user/param_pointers.h"

#include "user/user_state.h"

namespace win16 {

LPARAM ParamPointers::Add(void* pointer) {
  // Null becomes 0, which is never a number in the table, so it is found as null again.
  if (pointer == nullptr) return 0;
  while (pointers_.contains(next_)) next_ = next_ == 0x7FFFFFFF ? kFirst : next_ + 1;
  LPARAM param = next_;
  // Counting on before any reuse keeps a stale number unknown until the counter wraps.
  next_ = next_ == 0x7FFFFFFF ? kFirst : next_ + 1;
  pointers_.emplace(param, pointer);
  return param;
}

void ParamPointers::Remove(LPARAM param) {
  pointers_.erase(param);
}

void* ParamPointers::Find(LPARAM param) const {
  auto found = pointers_.find(param);
  return found == pointers_.end() ? nullptr : found->second;
}

PointerParam::PointerParam(const void* pointer)
    : value_(User().params.Add(const_cast<void*>(pointer))) {}

PointerParam::~PointerParam() {
  User().params.Remove(value_);
}

}  // namespace win16

void* PointerFromParam(LPARAM param) {
  return win16::User().params.Find(param);
}
