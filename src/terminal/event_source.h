#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "terminal/clock.h"
#include "terminal/event.h"
#include "terminal/key_decoder.h"

/// Turns decoded input into the framework's events: a queue of mouse events
/// (at most 16 presses and releases; moves while a button is held are
/// coalesced into the latest position), a type-ahead of keys, repeat events
/// while a button is held and double clicks. Time comes from the clock.
class TEventSource {
 public:
  static constexpr std::size_t MaxButtonEvents = 16;
  static constexpr std::size_t MaxKeys = 256;
  /// Ticks after a press before repeats start; also the double-click time.
  static constexpr std::int64_t DelayTicks = 8;

  explicit TEventSource(const TClock& clock);

  /// Queues one decoded input as it arrives; what does not fit is dropped.
  void Put(const TInput& input);
  bool GetMouseEvent(TEvent& event);
  bool GetKeyEvent(TEvent& event);
  /// When the next repeat event falls due; empty while no button is held.
  std::optional<std::int64_t> NextRepeatMs() const;

 private:
  void PutMouse(const TMouseReport& report);
  void Queue(const TEvent& event);

  const TClock& Clock;
  std::deque<TEvent> Mouse;
  std::size_t ButtonEvents = 0;
  std::deque<std::uint16_t> Keys;
  std::uint8_t Held = 0;
  TPoint Where;
  std::int64_t RepeatDueMs = 0;
  // The press a next press may make a double click with.
  std::uint8_t LastButton = 0;
  TPoint LastWhere;
  std::int64_t LastPressMs = 0;
};
