#include "terminal/steady_clock.h"

#include "runtime/ends/monotonic_time.h"

// The same time as the end paths and the waits in signal handlers read.
std::int64_t TSteadyClock::NowMs() const {
  return MonotonicMs();
}
