// Where the module's running instances on one display meet. Each instance keeps a record there
// for its whole life, and the record ends with the instance however it ends, so that a crashed
// instance never keeps the next one from starting. Each kind of display has its own: on X a
// selection owned on the display (host/x), elsewhere lock files (startup/instance_lock.h).
#pragma once

namespace win16 {

enum class InstanceMode { Saver, Configuration };

class InstanceRecord {
 public:
  virtual ~InstanceRecord() = default;
  // Whether another instance held a record as this one joined: for a saver only another saver
  // counts (an open configuration dialog must not keep the lock from starting); for a
  // configuration dialog, an instance of either mode.
  virtual bool OtherInstanceRuns() const = 0;
};

}  // namespace win16
