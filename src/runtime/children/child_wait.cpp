#include "runtime/children/child_wait.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/ends/monotonic_time.h"

namespace {

constexpr std::int64_t GraceMs = 2000;
constexpr int PollMs = 10;

// The child being waited for, 0 when there is none; read by signal handlers.
volatile sig_atomic_t WaitedChild = 0;
// Set while a stop of the waited child is being answered.
volatile sig_atomic_t WaitedChildStopped = 0;

// A change of the child's state, left for a later wait to collect: false on
// an error other than an interruption.
bool NextChange(pid_t child, siginfo_t& change) {
  for (;;) {
    change = {};
    if (waitid(P_PID, static_cast<id_t>(child), &change, WEXITED | WSTOPPED | WNOWAIT) == 0)
      return true;
    if (errno != EINTR) return false;
  }
}

// Collects the stop, unless the child has gone on meanwhile: when a stop of
// the whole job (Ctrl+Z) stopped the launcher too, the shell has continued
// both by the time the launcher runs again, and nothing is left to do.
bool StillStopped(pid_t child) {
  siginfo_t stop{};
  return waitid(P_PID, static_cast<id_t>(child), &stop, WSTOPPED | WNOHANG) == 0 &&
         stop.si_pid == child;
}

// Reaps the child; true when it had ended.
bool Reap(pid_t child, int& status, int options) {
  pid_t done;
  while ((done = waitpid(child, &status, options)) < 0 && errno == EINTR) {}
  return done == child;
}

// What a signal for the child goes to: the whole process group when the
// child leads one of its own (a game's helpers go with it), else the child
// alone. The launcher's own group is never one: its number is the leader's.
pid_t ChildTarget(pid_t child) {
  return getpgid(child) == child ? -child : child;
}

}  // namespace

sigset_t EndSignals() {
  sigset_t ends;
  sigemptyset(&ends);
  sigaddset(&ends, SIGTERM);
  sigaddset(&ends, SIGHUP);
  return ends;
}

void SetWaitedChild(pid_t child) {
  WaitedChild = child;
}

void WaitForChild(pid_t child, void (*stopped)(void* context, pid_t child, int stopSignal),
                  void* context) {
  siginfo_t change;
  while (NextChange(child, change) && change.si_code == CLD_STOPPED) {
    if (!StillStopped(child)) continue;
    WaitedChildStopped = 1;
    if (stopped != nullptr)
      stopped(context, child, change.si_status);
    else
      ContinueChild(child);
    WaitedChildStopped = 0;
  }
  WaitedChild = 0;
  int status = 0;
  Reap(child, status, 0);
}

void ContinueChild(pid_t child) {
  kill(ChildTarget(child), SIGCONT);
}

int EndWaitedChild(int signalNumber) {
  pid_t child = WaitedChild;
  if (child == 0) return NoChild;
  WaitedChild = 0;
  // Found before the child is reaped: the group outlives its leader while
  // any member lives, and its number is not given to another process.
  pid_t target = ChildTarget(child);
  kill(target, signalNumber);
  // A stopped child acts on the signal only once it runs.
  kill(target, SIGCONT);
  int status = 0;
  bool reaped = false;
  for (std::int64_t deadline = MonotonicMs() + GraceMs; MonotonicMs() < deadline;) {
    if (!reaped) reaped = Reap(child, status, WNOHANG);
    if (reaped && (target == child || kill(target, 0) != 0)) return status;
    PollOnClock(nullptr, 0, PollMs);
  }
  kill(target, SIGKILL);
  if (!reaped) Reap(child, status, 0);
  return status;
}

bool WaitedChildTakesTheStop() {
  pid_t child = WaitedChild;
  return child != 0 && WaitedChildStopped == 0 && getpgid(child) == getpgrp();
}
