#include "terminal/child_stop.h"

#include <signal.h>
#include <unistd.h>

#include "runtime/children/child_wait.h"
#include "terminal/tty.h"

namespace {

bool StoppedOnTerminalAccess(int stopSignal) {
  return stopSignal == SIGTTIN || stopSignal == SIGTTOU;
}

}  // namespace

void StopWithChild(void*, pid_t child, int stopSignal) {
  pid_t group = getpgid(child);
  if (StoppedOnTerminalAccess(stopSignal) && group != getpgrp() &&
      group != TTty::ForegroundGroup()) {
    TTty::GiveForeground(group);
    ContinueChild(child);
    return;
  }
  // A session leader has no shell above it to continue it. In an orphaned
  // process group the kernel discards the stop below, with the same effect.
  if (getsid(0) != getpid()) {
    pid_t foreground = TTty::ForegroundGroup();
    bool childHadIt = foreground == group && foreground != getpgrp();
    raise(SIGTSTP);
    if (childHadIt) TTty::GiveForeground(foreground);
  }
  ContinueChild(child);
}
