/*
 * Stands in for a terminal on a fake clock: steps are queued with their times, and Wait hands out
 * one per call, moving the clock instead of sleeping. Input gathers until Read and signal bits
 * until TakeSignals, so what a wait announces has to be fetched separately. Steps are delivered in
 * the order queued, not sorted by time.
 */
#include "scripted_terminal.h"

#include <cerrno>

#include "terminal/signals.h"

void TScriptedTerminal::Input(std::int64_t atMs, std::string bytes) {
  Script.push_back({atMs, std::move(bytes), 0, {}, 0});
}

void TScriptedTerminal::Signal(std::int64_t atMs, unsigned reports, TPoint size) {
  Script.push_back({atMs, "", reports, size, 0});
}

void TScriptedTerminal::Vanish(std::int64_t atMs, int error) {
  Script.push_back({atMs, "", 0, {}, error});
}

TTerminalIo::TReady TScriptedTerminal::Wait(int timeoutMs) {
  Timeouts.push_back(timeoutMs);
  std::int64_t now = Clock.NowMs();
  // At time 100 with a timeout of 50, a step at 150 is delivered, while one at 160 gives None and
  // leaves the clock at 150.
  if (Script.empty() || (timeoutMs >= 0 && Script.front().AtMs > now + timeoutMs)) {
    if (timeoutMs < 0 || (timeoutMs == 0 && ReturnedAtOnce)) throw TScriptEnd{};
    ReturnedAtOnce = timeoutMs == 0;
    Clock.Advance(timeoutMs);
    return TReady::None;
  }
  ReturnedAtOnce = false;
  TStep step = Script.front();
  Script.pop_front();
  // An overdue step is delivered without turning the clock back.
  if (step.AtMs > now) Clock.Advance(step.AtMs - now);
  if (step.Error != 0) {
    errno = step.Error;
    return TReady::Gone;
  }
  if (step.Reports != 0) {
    Reports |= step.Reports;
    if (step.Reports & sgResized) Extent = step.Size;
    return TReady::Signal;
  }
  Arrived += step.Bytes;
  return TReady::Input;
}

bool TScriptedTerminal::Read(std::string& bytes) {
  bytes += Arrived;
  Arrived.clear();
  return true;
}

bool TScriptedTerminal::Write(std::string_view bytes) {
  Output += bytes;
  return true;
}

unsigned TScriptedTerminal::TakeSignals() {
  unsigned reports = Reports;
  Reports = 0;
  return reports;
}

std::string TScriptedTerminal::TakeOutput() {
  std::string output = std::move(Output);
  Output.clear();
  return output;
}
