/*
 * Hands out the host's tick count, asked afresh each call.
 */
#include "core/context.h"
#include "win16/kernel.h"

DWORD GetTickCount() {
  return win16::Ctx().host->Ticks();
}
