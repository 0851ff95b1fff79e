#pragma once

#include "terminal/clock.h"

/// A clock that moves only when the test says so.
class TFakeClock : public TClock {
 public:
  std::int64_t NowMs() const override { return now_; }
  void Advance(std::int64_t ms) { now_ += ms; }
  void AdvanceTicks(std::int64_t ticks) { now_ += ticks * TickMs; }

 private:
  std::int64_t now_ = 0;
};
