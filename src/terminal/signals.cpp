#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/children/child_wait.h"
#include "runtime/ends/ends.h"
#include "runtime/threads/main_thread_wake.h"
#include "terminal/terminal_holder.h"
#include "terminal/tty.h"

namespace {

int Pipe[2] = {-1, -1};

void Report(char what) {
  int saved = errno;
  [[maybe_unused]] ssize_t n = write(Pipe[1], &what, 1);
  errno = saved;
}

// The stop and the continue, whose handlers hand the terminal back and take
// it again.
void AddStopSignals(sigset_t& signals) {
  sigaddset(&signals, SIGTSTP);
  sigaddset(&signals, SIGCONT);
}

// The signals whose handlers write to the terminal: while one runs, the
// others wait, so that no hand-back or take-over goes into the middle of
// another.
sigset_t WritingSignals() {
  sigset_t signals = EndSignals();
  AddStopSignals(signals);
  return signals;
}

void Catch(int signalNumber, void (*handler)(int), bool writes) {
  struct sigaction action = {};
  action.sa_handler = handler;
  if (writes)
    action.sa_mask = WritingSignals();
  else
    sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

// A game that runs gets the signal first and is waited for a bounded time;
// one that had to be ended may have left the terminal in modes of its own,
// and its process group in the foreground, where the end's own terminal
// calls would stop the launcher. Once it is gone the terminal is taken back
// as after any game, so that the hand-back of the end finds it whole.
void OnEnd(int signalNumber) {
  if (EndWaitedChild(signalNumber) != NoChild) {
    // Without the foreground every terminal call would stop the launcher:
    // the terminal is not its own any more, and is left untouched.
    if (!TTty::TakeForeground()) _exit(128 + signalNumber);
    // A terminal that refuses raw mode has gone; its original modes are
    // tried all the same.
    if (!TTty::Enter()) TTty::RestoreModes();
  }
  RunExitHandlers();
  _exit(128 + signalNumber);
}

// A terminal that refuses raw mode has gone, as when it hangs up.
void TakeBack() {
  if (TerminalHolder::TakeBackFromStop() && !TTty::Enter()) Terminate(errno);
  // Whatever was printed while stopped is painted over, but never while a
  // child has the terminal.
  if (TTty::Entered()) Report('C');
}

void OnStop(int) {
  int saved = errno;
  // The child's own stop stops the launcher, once the child has stopped.
  if (TTty::HandedOver() && WaitedChildTakesTheStop()) {
    errno = saved;
    return;
  }
  // While a child has the terminal its modes stay its own; the shell still
  // gets its line below the picture, after the child's last output.
  TTty::HandBack(THolder::Stopped);
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // An orphaned process group is not stopped and gets no SIGCONT.
  TakeBack();
  Catch(SIGTSTP, OnStop, true);
  errno = saved;
}

void OnContinue(int) {
  // Taking the terminal back makes system calls of its own; the code the
  // signal interrupted may be about to read errno.
  int saved = errno;
  TakeBack();
  errno = saved;
}

void OnResize(int) {
  Report('W');
}

void OnWake() {
  Report('N');
}

}  // namespace

void InstallSignalHandlers() {
  if (Pipe[0] >= 0) return;
  if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) FatalError(errno, "InstallSignalHandlers");
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  Catch(SIGTERM, OnEnd, true);
  Catch(SIGHUP, OnEnd, true);
  Catch(SIGTSTP, OnStop, true);
  Catch(SIGCONT, OnContinue, true);
  Catch(SIGWINCH, OnResize, false);
  SetMainThreadWake(OnWake);
}

TStopSignalsHeld::TStopSignalsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  AddStopSignals(stops);
  pthread_sigmask(SIG_BLOCK, &stops, &Previous);
}

TStopSignalsHeld::~TStopSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
}

int SignalFd() {
  return Pipe[0];
}

unsigned TakeSignals() {
  unsigned reports = 0;
  char bytes[64];
  ssize_t n;
  while ((n = read(Pipe[0], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < n; ++i)
      reports |= bytes[i] == 'W' ? sgResized : bytes[i] == 'N' ? sgWoken : sgContinued;
  return reports;
}
