// What every host does with the events it has translated and not yet handed out, and how long
// it may wait for more.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>

#include "core/host.h"

namespace win16 {

// The first waiting event, taken from the queue; nullopt when none waits.
inline std::optional<HostEvent> TakeFirst(std::deque<HostEvent>& pending) {
  if (pending.empty()) return std::nullopt;
  const HostEvent event = pending.front();
  pending.pop_front();
  return event;
}

// The milliseconds a host may wait for input at `now`: -1 (no end) without a deadline, 0 once
// the deadline has come.
inline int WaitMilliseconds(std::optional<DWORD> deadline, DWORD now) {
  if (!deadline) return -1;
  return std::max<std::int32_t>(0, static_cast<std::int32_t>(*deadline - now));
}

}  // namespace win16
