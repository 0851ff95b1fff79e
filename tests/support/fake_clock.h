#pragma once

#include "terminal/clock.h"

/// A clock that moves only when the test says so.
class TFakeClock : public TClock {
 public:
  std::int64_t NowMs() const override { return Now; }
  void Advance(std::int64_t ms) { Now += ms; }

 private:
  std::int64_t Now = 0;
};
