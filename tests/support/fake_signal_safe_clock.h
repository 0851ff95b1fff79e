#pragma once

#include "runtime/ends/monotonic_time.h"

/// A signal-safe clock that moves only when waited on: every poll returns
/// at once with nothing ready and its whole time-out passed. Installed while
/// the object lives, from `startMs`.
class TFakeSignalSafeClock {
 public:
  explicit TFakeSignalSafeClock(std::int64_t startMs = 0)
      : Previous(SetSignalSafeClock({NowMs, Poll})) {
    Now = startMs;
  }
  ~TFakeSignalSafeClock() { SetSignalSafeClock(Previous); }
  TFakeSignalSafeClock(const TFakeSignalSafeClock&) = delete;
  TFakeSignalSafeClock& operator=(const TFakeSignalSafeClock&) = delete;

  static std::int64_t NowMs() { return Now; }

 private:
  static int Poll(pollfd*, nfds_t, int timeoutMs) {
    if (timeoutMs > 0) Now += timeoutMs;
    return 0;
  }

  static inline std::int64_t Now = 0;
  TSignalSafeClock Previous;
};
