#pragma once

#include "terminal/clock.h"

/// The real clock: the system's monotonic time.
class TSteadyClock : public TClock {
 public:
  std::int64_t NowMs() const override;
};
