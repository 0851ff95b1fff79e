#pragma once

#include <string>
#include <string_view>

#include "terminal/event.h"

/// Opens the terminal (/dev/tty, close-on-exec). Without one, writes one
/// line on standard error and ends the process with status 1; call it
/// before anything else.
int OpenTerminal();

/// The terminal the program runs on: the only code that sets its modes,
/// asks its size or waits on it. There is one per process; its static
/// operations are safe in signal handlers and exit handlers.
class TTty {
 public:
  /// Takes the open terminal and remembers its modes as they are now.
  explicit TTty(int fd);
  TTty(const TTty&) = delete;
  TTty& operator=(const TTty&) = delete;

  int Fd() const { return fd_; }
  /// The terminal's size in cells; 80x25 when it does not say.
  TPoint Size() const;

  /// Raw mode on and the program's modes: mouse tracking (1000, 1002, 1006),
  /// meta sends escape (1036), autowrap; the cursor is hidden when
  /// `hideCursor`.
  static void Enter(bool hideCursor);
  /// The original modes back and mouse tracking and 1036 off. The picture,
  /// the pen and the cursor stay as they are.
  static void Leave();
  /// True between Enter and Leave.
  static bool Entered();

  enum class TReady { None, Input, Other, Gone };
  /// Waits up to timeoutMs (-1: no limit) for input on the terminal or on
  /// `otherFd`; Gone when the terminal has hung up.
  TReady Wait(int timeoutMs, int otherFd) const;
  /// Reads what the terminal has; false (errno set) when it has gone.
  bool Read(std::string& bytes) const;
  /// Writes all of `bytes`; false (errno set) when the terminal has gone.
  bool Write(std::string_view bytes) const;

 private:
  int fd_;
};
