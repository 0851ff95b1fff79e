#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "script_end.h"
#include "terminal/terminal_io.h"

/// A terminal whose input, signal reports and end the test scripts, each at
/// a time on the fake clock. A wait moves the clock on to what it delivers,
/// or by its whole timeout when nothing is due within it; once the script is
/// used up, a wait without a timeout throws TScriptEnd, and so does a second
/// wait in a row that returns at once with nothing (a spin). Every wait's
/// timeout and every byte written are recorded.
class TScriptedTerminal : public TTerminalIo {
 public:
  explicit TScriptedTerminal(TFakeClock& clock, TPoint size = {80, 25})
      : Clock(clock), Extent(size) {}

  /// Bytes that arrive at `atMs`.
  void Input(std::int64_t atMs, std::string bytes);
  /// Signal reports (sg* bits) at `atMs`; a resize brings `size`.
  void Signal(std::int64_t atMs, unsigned reports, TPoint size = {80, 25});
  /// The terminal goes away at `atMs`; the wait fails with `error`.
  void Vanish(std::int64_t atMs, int error);

  TReady Wait(int timeoutMs) override;
  bool Read(std::string& bytes) override;
  bool Write(std::string_view bytes) override;
  TPoint Size() const override { return Extent; }
  unsigned TakeSignals() override;

  /// What was written since the last call.
  std::string TakeOutput();
  /// The timeout of every wait so far, in order.
  std::vector<int> Timeouts;

 private:
  struct TStep {
    std::int64_t AtMs;
    std::string Bytes;
    unsigned Reports;
    TPoint Size;
    int Error;
  };

  TFakeClock& Clock;
  TPoint Extent;
  std::deque<TStep> Script;
  std::string Arrived;
  unsigned Reports = 0;
  std::string Output;
  bool ReturnedAtOnce = false;
};
