/*
 * Buffers decoded input as key codes and mouse events until a caller polls for them. PutMouse
 * first updates the held-button mask, the last position and the repeat deadline, then queues an
 * event. GetMouseEvent drains that queue and, once it is empty, makes repeats from the same state.
 */
#include "terminal/event_source.h"

TEventSource::TEventSource(const TClock& clock) : Clock(clock) {}

void TEventSource::Put(const TInput& input) {
  if (input.IsMouse) {
    PutMouse(input.Mouse);
  } else if (Keys.size() < MaxKeys) {
    Keys.push_back(input.KeyCode);
  }
}

void TEventSource::PutMouse(const TMouseReport& report) {
  std::int64_t now = Clock.NowMs();
  Where = report.Where;
  TEvent event;
  event.Where = report.Where;
  switch (report.Action) {
    case TMouseReport::Press:
      Held |= report.Button;
      RepeatDueMs = now + DelayTicks * TickMs;
      event.What = evMouseDown;
      event.Double = LastButton == report.Button && LastWhere == report.Where &&
                     now - LastPressMs <= DelayTicks * TickMs;
      // A double click ends the pair: a third press starts afresh.
      LastButton = event.Double ? 0 : report.Button;
      LastWhere = report.Where;
      LastPressMs = now;
      break;
    case TMouseReport::Release:
      // A release that names no button clears the whole mask; otherwise just its bit goes, so a
      // mask of 3 less button 1 leaves 2.
      Held = report.Button == 0 ? 0 : Held & ~report.Button;
      event.What = evMouseUp;
      break;
    case TMouseReport::Move:
      Held |= report.Button;
      event.What = evMouseMove;
      break;
  }
  // Taken after the switch, so a press includes its own button and a release does not.
  event.Buttons = Held;
  Queue(event);
}

void TEventSource::Queue(const TEvent& event) {
  if (event.What == evMouseMove) {
    // Moves merge only when adjacent, so their order against presses and releases holds, and 16
    // button events leave room for at most 17 moves.
    if (!Mouse.empty() && Mouse.back().What == evMouseMove) {
      Mouse.back() = event;
    } else {
      Mouse.push_back(event);
    }
    return;
  }
  // Held has already changed here, so a dropped release still stops the repeats.
  if (ButtonEvents == MaxButtonEvents) return;
  Mouse.push_back(event);
  ++ButtonEvents;
}

bool TEventSource::GetMouseEvent(TEvent& event) {
  if (!Mouse.empty()) {
    event = Mouse.front();
    Mouse.pop_front();
    if (event.What != evMouseMove) --ButtonEvents;
    return true;
  }
  std::int64_t now = Clock.NowMs();
  if (Held == 0 || now < RepeatDueMs) return false;
  event = TEvent{};
  event.What = evMouseAuto;
  event.Buttons = Held;
  event.Where = Where;
  // One repeat per tick; ticks missed while nobody asked are skipped.
  while (RepeatDueMs <= now) RepeatDueMs += TickMs;
  return true;
}

bool TEventSource::GetKeyEvent(TEvent& event) {
  if (Keys.empty()) return false;
  event = TEvent{};
  event.What = evKeyDown;
  event.KeyCode = Keys.front();
  Keys.pop_front();
  return true;
}

std::optional<std::int64_t> TEventSource::NextRepeatMs() const {
  if (Held == 0) return std::nullopt;
  return RepeatDueMs;
}
