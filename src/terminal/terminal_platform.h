#pragma once

#include "terminal/platform.h"
#include "terminal/steady_clock.h"
#include "terminal/terminal_session.h"
#include "terminal/tty.h"

/// The platform on a POSIX terminal: the terminal session over the tty and
/// the system's clock. Construction brings it up: the terminal in raw mode
/// with mouse tracking, the cursor hidden, signal handling, the console's
/// output, the exit handler that gives the terminal back at every end and
/// the hand-over around child programs. There is one per process.
class TTerminalPlatform : public TPlatform {
 public:
  /// Opens /dev/tty (no terminal: a line on standard error, status 1).
  TTerminalPlatform();
  /// Runs on a terminal opened already (by OpenTerminal).
  explicit TTerminalPlatform(int ttyFd);
  ~TTerminalPlatform() override;

  TScreenBuffer& Screen() override { return Session.Screen(); }
  void Flush() override { Session.Flush(); }
  bool GetMouseEvent(TEvent& event) override { return Session.GetMouseEvent(event); }
  bool GetKeyEvent(TEvent& event) override { return Session.GetKeyEvent(event); }
  void WaitForInput() override { Session.WaitForInput(); }
  /// What the terminal has sent, taken as type-ahead (TTerminalSession).
  bool TypedAhead(std::uint16_t key) { return Session.TypedAhead(key); }

 private:
  static void LeaveForChild(void* platform);
  static void ReenterAfterChild(void* platform);

  TSteadyClock Clock;
  TTty Tty;
  TTerminalSession Session;
};
