#include "terminal/event_source.h"

TEventSource::TEventSource(const TClock& clock) : clock_(clock), startMs_(clock.NowMs()) {}

void TEventSource::Put(const TInput& input) {
  if (input.IsMouse) {
    PutMouse(input.Mouse);
  } else if (keys_.size() < MaxKeys) {
    keys_.push_back(input.KeyCode);
  }
}

void TEventSource::PutMouse(const TMouseReport& report) {
  std::int64_t now = clock_.NowMs();
  where_ = report.Where;
  TEvent event;
  event.Where = report.Where;
  switch (report.Action) {
    case TMouseReport::Press:
      held_ |= report.Button;
      nextRepeatMs_ = now + DelayTicks * TickMs;
      event.What = evMouseDown;
      event.Double = lastButton_ == report.Button && lastWhere_ == report.Where &&
                     now - lastPressMs_ <= DelayTicks * TickMs;
      // A double click ends the pair: a third press starts afresh.
      lastButton_ = event.Double ? 0 : report.Button;
      lastWhere_ = report.Where;
      lastPressMs_ = now;
      break;
    case TMouseReport::Release:
      held_ = report.Button == 0 ? 0 : held_ & ~report.Button;
      event.What = evMouseUp;
      break;
    case TMouseReport::Move:
      held_ |= report.Button;
      event.What = evMouseMove;
      break;
  }
  event.Buttons = held_;
  Queue(event);
}

void TEventSource::Queue(const TEvent& event) {
  if (event.What == evMouseMove) {
    if (!mouse_.empty() && mouse_.back().What == evMouseMove) {
      mouse_.back() = event;
    } else {
      mouse_.push_back(event);
    }
    return;
  }
  if (buttonEvents_ == MaxButtonEvents) return;
  mouse_.push_back(event);
  ++buttonEvents_;
}

bool TEventSource::GetMouseEvent(TEvent& event) {
  if (!mouse_.empty()) {
    event = mouse_.front();
    mouse_.pop_front();
    if (event.What != evMouseMove) --buttonEvents_;
    return true;
  }
  std::int64_t now = clock_.NowMs();
  if (held_ == 0 || now < nextRepeatMs_) return false;
  event = TEvent{};
  event.What = evMouseAuto;
  event.Buttons = held_;
  event.Where = where_;
  // One repeat per tick; ticks missed while nobody asked are skipped.
  while (nextRepeatMs_ <= now) nextRepeatMs_ += TickMs;
  return true;
}

bool TEventSource::GetKeyEvent(TEvent& event) {
  if (keys_.empty()) return false;
  event = TEvent{};
  event.What = evKeyDown;
  event.KeyCode = keys_.front();
  keys_.pop_front();
  return true;
}

std::optional<std::int64_t> TEventSource::NextRepeatMs() const {
  if (held_ == 0) return std::nullopt;
  return nextRepeatMs_;
}

std::int64_t TEventSource::Ticks() const {
  return (clock_.NowMs() - startMs_) / TickMs;
}
