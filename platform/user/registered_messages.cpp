#include "user/user_state.h"

using namespace win16;

// Every program that registers the same text, whatever its letter case, gets the same number.
UINT RegisterWindowMessage(LPCSTR name) {
  if (Ctx().faults.Hit(Fault::RegisterWindowMessage)) return 0;
  if (name == nullptr || IS_INTRESOURCE(name)) return 0;
  return User().atoms.Add(name);
}
