#pragma once

#include <string>
#include <string_view>

#include "terminal/event.h"

/// What the terminal session needs of a terminal: input bytes, output bytes,
/// its size and the signal reports. The tty provides the real one; tests
/// provide a scripted one.
class TTerminalIo {
 public:
  virtual ~TTerminalIo() = default;

  enum class TReady { None, Input, Signal, Gone };
  /// Waits up to timeoutMs (-1: no limit) for input or a signal report;
  /// None when the time ran out, Gone (errno set) when the terminal has gone.
  virtual TReady Wait(int timeoutMs) = 0;
  /// Appends what the terminal has; false (errno set) when it has gone.
  virtual bool Read(std::string& bytes) = 0;
  /// Writes all of `bytes`; false (errno set) when the terminal has gone.
  virtual bool Write(std::string_view bytes) = 0;
  /// The terminal's size in cells.
  virtual TPoint Size() const = 0;
  /// The signal reports (sg* bits) since the last call.
  virtual unsigned TakeSignals() = 0;
};
