#include "terminal/child_stop.h"

#include <signal.h>
#include <unistd.h>

#include "runtime/child_wait.h"
#include "terminal/tty.h"

void StopWithChild(void*, pid_t child) {
  // A session leader has no shell above it to continue it. In an orphaned
  // process group the kernel discards the stop below, with the same effect.
  if (getsid(0) != getpid()) {
    pid_t foreground = TTty::ForegroundGroup();
    bool childHadIt = foreground == getpgid(child) && foreground != getpgrp();
    raise(SIGTSTP);
    if (childHadIt) TTty::SetForegroundGroup(foreground);
  }
  ContinueChild(child);
}
