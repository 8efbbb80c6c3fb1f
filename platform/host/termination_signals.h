// SIGTERM and SIGINT as readable data on a descriptor instead of interrupting the program: the
// real-display hosts wait on it beside their display connection and turn it into a Terminate
// event.
#pragma once

namespace win16 {

// A signalfd for SIGTERM and SIGINT, which are blocked from now on; -1 when none can be made.
int OpenTerminationSignals();

// Takes one signal that came on `signals`: its number, 0 when none had come.
int TakeTerminationSignal(int signals);

}  // namespace win16
