#pragma once

#include <cstdint>

/// The one source of time. Tests use a fake one and need no sleeps.
class TClock {
 public:
  virtual ~TClock() = default;
  /// Milliseconds from an arbitrary fixed start, never going back.
  virtual std::int64_t NowMs() const = 0;
};

/// Milliseconds in one timer tick of the PC (18.2 ticks a second).
inline constexpr std::int64_t TickMs = 55;
