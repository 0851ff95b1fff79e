#include "runtime/child_wait.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/monotonic_time.h"

namespace {

constexpr std::int64_t GraceMs = 2000;
constexpr std::int64_t StopWaitMs = 250;
constexpr int PollMs = 10;
constexpr int StopPollMs = 2;

// The child being waited for, 0 when there is none; read by signal handlers.
volatile sig_atomic_t WaitedChild = 0;

// Looks at the child's next change and leaves it for a later wait to
// collect; `options` adds to the ones every look uses.
int PeekChange(pid_t child, siginfo_t& change, int options) {
  change = {};
  return waitid(P_PID, static_cast<id_t>(child), &change, WEXITED | WSTOPPED | WNOWAIT | options);
}

// A change of the child's state, left for a later wait to collect: false on
// an error other than an interruption.
bool NextChange(pid_t child, siginfo_t& change) {
  for (;;) {
    if (PeekChange(child, change, 0) == 0) return true;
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
    if (stopped != nullptr)
      stopped(context, child, change.si_status);
    else
      ContinueChild(child);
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

void AwaitWaitedChildStop() {
  pid_t child = WaitedChild;
  if (child == 0) return;
  for (std::int64_t deadline = MonotonicMs() + StopWaitMs; MonotonicMs() < deadline;) {
    siginfo_t change;
    int done = PeekChange(child, change, WNOHANG);
    if (done == 0 && change.si_pid == child) return;
    if (done != 0 && errno != EINTR) return;
    PollOnClock(nullptr, 0, StopPollMs);
  }
}
