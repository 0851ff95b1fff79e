/*
 * Puts mouse and key input into an event source run by a fake clock and checks the events that
 * come out: auto-repeat while a button is held, double clicks, and the queue limits. Time moves
 * only when a test advances the clock, so limits can be tested to the millisecond. In the fixture,
 * Next fetches one mouse event and keeps it in Last for closer checks.
 */
#include "terminal/event_source.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "terminal/key_codes.h"

namespace {

TInput Report(TMouseReport::TAction action, int x, int y, std::uint8_t button = mbLeftButton) {
  return TInput::Pointer(TMouseReport{action, button, {x, y}});
}

using enum TMouseReport::TAction;

class EventSourceTest : public ::testing::Test {
 protected:
  // The next mouse event's class, evNothing when there is none.
  std::uint16_t Next() {
    TEvent event;
    Last = TEvent{};
    if (!Source.GetMouseEvent(event)) return evNothing;
    Last = event;
    return event.What;
  }
  TFakeClock Clock;
  // Built from Clock, so it must stay declared after it: members are initialised in declaration
  // order.
  TEventSource Source{Clock};
  TEvent Last;
};

TEST_F(EventSourceTest, RepeatsStartEightTicksAfterThePressThenEveryTick) {
  Source.Put(Report(Press, 3, 4));
  EXPECT_EQ(Next(), evMouseDown);
  EXPECT_EQ(Source.NextRepeatMs(), 8 * TickMs);
  Clock.Advance(8 * TickMs - 1);
  EXPECT_EQ(Next(), evNothing);
  Clock.Advance(1);
  EXPECT_EQ(Next(), evMouseAuto);
  EXPECT_EQ(Last.Where, (TPoint{3, 4}));
  EXPECT_EQ(Last.Buttons, mbLeftButton);
  EXPECT_EQ(Next(), evNothing);
  Clock.Advance(TickMs);
  Source.Put(Report(Move, 6, 7));
  EXPECT_EQ(Next(), evMouseMove);  // queued events come before repeats
  EXPECT_EQ(Next(), evMouseAuto);
  EXPECT_EQ(Last.Where, (TPoint{6, 7}));  // at the pointer's last cell
  Clock.Advance(5 * TickMs);              // missed ticks are not made up
  EXPECT_EQ(Next(), evMouseAuto);
  EXPECT_EQ(Next(), evNothing);
  Source.Put(Report(Release, 6, 7));
  EXPECT_EQ(Next(), evMouseUp);
  Clock.Advance(20 * TickMs);
  EXPECT_EQ(Next(), evNothing);
  EXPECT_FALSE(Source.NextRepeatMs());
}

TEST_F(EventSourceTest, DoubleClickIsTheSameButtonOnTheSameCellWithinEightTicks) {
  struct TCase {
    std::int64_t GapMs;
    TPoint Second;
    std::uint8_t Button;
    bool Double;
  } cases[] = {
      {8 * TickMs, {2, 2}, mbLeftButton, true},
      {8 * TickMs + 1, {2, 2}, mbLeftButton, false},
      {TickMs, {3, 2}, mbLeftButton, false},
      {TickMs, {2, 2}, mbRightButton, false},
  };
  for (const TCase& c : cases) {
    TFakeClock clock;
    TEventSource source(clock);
    TEvent event;
    source.Put(Report(Press, 2, 2));
    source.Put(Report(Release, 2, 2));
    clock.Advance(c.GapMs);
    source.Put(Report(Press, c.Second.X, c.Second.Y, c.Button));
    // Fetches press, release and second press, leaving the last in event. Nothing is fetched until
    // the clock has moved, so the gap has to be taken when input is put in; measured at fetching,
    // it would be 0 in each case.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(source.GetMouseEvent(event));
    EXPECT_EQ(event.Double, c.Double) << c.GapMs;
  }
}

TEST_F(EventSourceTest, ThirdQuickPressStartsAfresh) {
  // The second press completes a double click and cannot also begin another, so the flags run
  // false, true, false although the presses are one tick apart.
  for (int i = 0; i < 3; ++i) {
    Source.Put(Report(Press, 1, 1));
    Source.Put(Report(Release, 1, 1));
    Clock.Advance(TickMs);
  }
  bool doubles[3];
  for (bool& d : doubles) {
    ASSERT_EQ(Next(), evMouseDown);
    d = Last.Double;
    ASSERT_EQ(Next(), evMouseUp);
  }
  EXPECT_FALSE(doubles[0]);
  EXPECT_TRUE(doubles[1]);
  EXPECT_FALSE(doubles[2]);
}

TEST_F(EventSourceTest, KeepsSixteenButtonEventsAndCoalescesMoves) {
  Source.Put(Report(Press, 0, 0));
  for (int x = 1; x <= 5; ++x) Source.Put(Report(Move, x, 0));
  // The first press already holds one of the sixteen button places, so 15 of these 20 fit and the
  // rest are dropped. The merged move takes none of them.
  for (int i = 0; i < 20; ++i) Source.Put(Report(i % 2 ? Press : Release, 9, 9));
  EXPECT_EQ(Next(), evMouseDown);
  EXPECT_EQ(Next(), evMouseMove);
  EXPECT_EQ(Last.Where, (TPoint{5, 0}));
  int buttons = 0;
  while (Next() != evNothing) ++buttons;
  EXPECT_EQ(buttons, 15);
}

TEST_F(EventSourceTest, TypeAheadIsBounded) {
  // Codes start at 1 so that each equals its place in the queue; the check below then proves that
  // the oldest keys are kept in order and the excess is refused.
  for (int i = 0; i < 300; ++i) Source.Put(TInput::Key(static_cast<std::uint16_t>(i + 1)));
  TEvent event;
  int keys = 0;
  while (Source.GetKeyEvent(event)) EXPECT_EQ(event.KeyCode, ++keys);
  EXPECT_EQ(keys, static_cast<int>(TEventSource::MaxKeys));
}

}  // namespace
