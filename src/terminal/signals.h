#pragma once

#include <signal.h>

/// What the signal handlers have reported since the last TakeSignals.
enum : unsigned {
  sgResized = 1,    ///< SIGWINCH: the terminal has a new size
  sgContinued = 2,  ///< SIGCONT after a stop: raw mode is back, repaint
  sgWoken = 4,      ///< another thread woke the wait (WakeMainThread)
};

/// Installs the terminal's signal handling (once per process): SIGINT and
/// SIGQUIT ignored; SIGTERM and SIGHUP are passed on to a child program
/// that runs (EndWaitedChild), then run the exit handlers and end with
/// status 128 + signal; SIGTSTP gives the terminal back and stops, SIGCONT
/// takes it again; SIGWINCH is reported. Reports wake a poll through
/// SignalFd(), and so does WakeMainThread.
void InstallSignalHandlers();
/// Holds SIGTSTP and SIGCONT back on the calling thread while it lives:
/// their handlers write to the terminal, never into the middle of a
/// picture. Async-signal-safe.
class TStopSignalsHeld {
 public:
  TStopSignalsHeld();
  ~TStopSignalsHeld();
  TStopSignalsHeld(const TStopSignalsHeld&) = delete;
  TStopSignalsHeld& operator=(const TStopSignalsHeld&) = delete;

 private:
  sigset_t Previous;
};
/// Read end of the self-pipe the handlers write to.
int SignalFd();
/// The reports (sg* bits) since the last call.
unsigned TakeSignals();
