#pragma once

#include <poll.h>

#include <cstdint>

/// The clock in its signal-safe form: plain functions that the end paths,
/// the waits for a child and for a full terminal read, also in signal
/// handlers. The terminal's TClock reads the same time.
struct TSignalSafeClock {
  /// Milliseconds from an arbitrary fixed start, never going back.
  std::int64_t (*NowMs)();
  /// poll(2) measured on this clock: waits up to `timeoutMs` for the
  /// descriptors (none: a plain pause); 0 when the time ran out.
  int (*Poll)(pollfd* fds, nfds_t count, int timeoutMs);
};

/// Makes `clock` the one MonotonicMs and PollOnClock read (tests: a fake
/// one); the system's monotonic clock and poll until then. Returns the one
/// installed before.
TSignalSafeClock SetSignalSafeClock(TSignalSafeClock clock);

/// Milliseconds of the installed clock. Async-signal-safe.
std::int64_t MonotonicMs();
/// poll on the installed clock. Async-signal-safe.
int PollOnClock(pollfd* fds, nfds_t count, int timeoutMs);
