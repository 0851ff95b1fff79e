#pragma once

#include "terminal/clock.h"

/// The real clock: the system's monotonic time, the installed signal-safe
/// clock's.
class TSteadyClock : public TClock {
 public:
  std::int64_t NowMs() const override;
};
