// Which instances meet which, whatever the display keeps its record in: a saver meets only
// another saver (an open configuration dialog must not keep the lock from starting); a dialog
// meets either.
#pragma once

#include "host/instance_record.h"

namespace win16 {

struct InstanceMeeting {
  InstanceMode first;   // the instance that runs
  InstanceMode second;  // the one that joins
  bool met;             // whether the second meets the first
};

inline constexpr InstanceMeeting kInstanceMeetings[] = {
    {InstanceMode::Saver, InstanceMode::Saver, true},
    {InstanceMode::Configuration, InstanceMode::Saver, false},
    {InstanceMode::Saver, InstanceMode::Configuration, true},
    {InstanceMode::Configuration, InstanceMode::Configuration, true},
};

}  // namespace win16
