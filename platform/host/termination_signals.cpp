/*
 * Blocks SIGTERM and SIGINT so that they stay pending and can be read from a nonblocking
 * descriptor, one per call.
 */
#include "host/termination_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace win16 {

int OpenTerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int TakeTerminationSignal(int signals) {
  signalfd_siginfo signal;
  // A negative descriptor and an empty queue (the read fails with EAGAIN) both count as no signal.
  if (signals < 0 || ::read(signals, &signal, sizeof signal) != sizeof signal) return 0;
  return static_cast<int>(signal.ssi_signo);
}

}  // namespace win16
