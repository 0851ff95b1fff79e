#pragma once

#include <string>
#include <vector>

#include "terminal/event_source.h"
#include "terminal/key_decoder.h"
#include "terminal/platform.h"
#include "terminal/shadow.h"
#include "terminal/steady_clock.h"
#include "terminal/tty.h"

/// The platform on a POSIX terminal. Construction brings it up: the
/// terminal in raw mode with mouse tracking, the cursor hidden, signal
/// handling, the exit handler that gives the terminal back at every end,
/// the hand-over around child programs and the critical-error prompt. There
/// is one per process.
class TTerminalPlatform : public TPlatform {
 public:
  /// Opens /dev/tty (no terminal: a line on standard error, status 1).
  TTerminalPlatform();
  /// Runs on a terminal opened already (by OpenTerminal).
  explicit TTerminalPlatform(int ttyFd);
  ~TTerminalPlatform() override;

  TScreenBuffer& Screen() override { return screen_; }
  void Flush() override;
  bool GetMouseEvent(TEvent& event) override { return events_.GetMouseEvent(event); }
  bool GetKeyEvent(TEvent& event) override { return events_.GetKeyEvent(event); }
  /// Waits on the terminal and the signals until input, the next repeat
  /// tick while a button is held, or the end of the wait for a lone ESC.
  void WaitForInput() override;
  std::int64_t Ticks() const override { return events_.Ticks(); }

 private:
  int TimeoutMs() const;
  void ReadInput();
  void Decoded();
  void HandleSignals();
  void Repaint(bool clear);
  [[noreturn]] static void TerminalGone();
  static void LeaveForChild();
  static void ReenterAfterChild();

  TSteadyClock clock_;
  TTty tty_;
  TScreenBuffer screen_;
  TShadow shadow_;
  TKeyDecoder decoder_;
  TEventSource events_;
  std::string bytes_;
  std::vector<TInput> inputs_;
};
