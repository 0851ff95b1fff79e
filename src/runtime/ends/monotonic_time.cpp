/*
 * Sends time readings and waits through one replaceable pair of functions, so a deadline and the
 * pauses towards it share a clock.
 */
#include "runtime/ends/monotonic_time.h"

#include <time.h>

namespace {

std::int64_t SystemMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Rounds down: 2 s and 1999999 ns give 2001.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TSignalSafeClock Installed = {SystemMs, poll};

}  // namespace

TSignalSafeClock SetSignalSafeClock(TSignalSafeClock clock) {
  TSignalSafeClock previous = Installed;
  Installed = clock;
  return previous;
}

std::int64_t MonotonicMs() {
  return Installed.NowMs();
}

int PollOnClock(pollfd* fds, nfds_t count, int timeoutMs) {
  return Installed.Poll(fds, count, timeoutMs);
}
