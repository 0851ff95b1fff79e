#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "scripted_terminal.h"
#include "terminal/key_codes.h"
#include "terminal/key_wait.h"
#include "terminal/signals.h"

namespace {

class TerminalSessionTest : public ::testing::Test {
 protected:
  // The next key and the time it was taken.
  std::pair<std::uint16_t, std::int64_t> NextKey() {
    TEvent event;
    while (!Session.GetKeyEvent(event)) Session.WaitForInput();
    return {event.KeyCode, Clock.NowMs()};
  }
  // The next mouse event, waiting for it.
  TEvent NextMouse() {
    TEvent event;
    while (!Session.GetMouseEvent(event)) Session.WaitForInput();
    return event;
  }
  // Draws one cell and sends it, so that the terminal is known to show it.
  void ShowCell() {
    Session.Screen().Put(0, 0, TCell{'A', 0x1F});
    Session.Flush();
    Terminal.TakeOutput();
  }

  TFakeClock Clock;
  TScriptedTerminal Terminal{Clock};
  TTerminalSession Session{Terminal, Clock, TTerminalKind{}};
};

TEST_F(TerminalSessionTest, LoneEscWaitsFiftyMillisecondsAndSplitSequencesStillDecode) {
  struct TCase {
    std::vector<std::pair<std::int64_t, std::string>> Chunks;
    std::uint16_t Key;
    std::int64_t EarliestMs;
    std::int64_t LatestMs;
  };
  const TCase cases[] = {
      {{{0, "\x1b"}}, kbEsc, 30, 60},
      {{{0, "\x1b"}, {40, "x"}}, kbAltX, 40, 40},
      {{{0, "\x1b["}, {40, "A"}}, kbUp, 40, 40},
      {{{0, "\x1b"}, {20, "["}, {60, "A"}}, kbUp, 60, 60},
  };
  for (const TCase& c : cases) {
    TFakeClock clock;
    TScriptedTerminal terminal(clock);
    TTerminalSession session(terminal, clock, TTerminalKind{});
    for (const auto& [at, bytes] : c.Chunks) terminal.Input(at, bytes);
    TEvent event;
    while (!session.GetKeyEvent(event)) session.WaitForInput();
    EXPECT_EQ(event.KeyCode, c.Key) << c.Chunks.back().second;
    EXPECT_GE(clock.NowMs(), c.EarliestMs) << c.Chunks.back().second;
    EXPECT_LE(clock.NowMs(), c.LatestMs) << c.Chunks.back().second;
    EXPECT_FALSE(session.GetKeyEvent(event));
  }
}

TEST_F(TerminalSessionTest, WaitEndsAtTheRepeatsOfAHeldButton) {
  Terminal.Input(0, "\x1b[<0;5;3M");
  Terminal.Input(500, "\x1b[<0;5;3m");
  EXPECT_EQ(NextMouse().What, evMouseDown);
  TEvent repeat = NextMouse();
  EXPECT_EQ(repeat.What, evMouseAuto);
  EXPECT_EQ(repeat.Where, (TPoint{4, 2}));
  EXPECT_EQ(Clock.NowMs(), 440);
  EXPECT_EQ(NextMouse().What, evMouseAuto);
  EXPECT_EQ(Clock.NowMs(), 495);
  EXPECT_EQ(NextMouse().What, evMouseUp);
  EXPECT_EQ(Clock.NowMs(), 500);
  EXPECT_EQ(Terminal.Timeouts, (std::vector<int>{-1, 440, 55, 55}));
  // Released: nothing is due any more, the wait has no limit.
  EXPECT_THROW(Session.WaitForInput(), TScriptEnd);
  EXPECT_EQ(Terminal.Timeouts.back(), -1);
}

// A wake from another thread only ends the wait: the views draw what
// changed, the session sends nothing of its own.
TEST_F(TerminalSessionTest, ContinueRepaintsResizeRepaintsOnACleanScreenAndAWakeSendsNothing) {
  struct TCase {
    unsigned Reports;
    const char* Start;
    long Blanks;  // 80 x 25 - 1 for the whole picture again
  };
  const TCase cases[] = {
      {sgContinued,
       "\x1b[H\x1b[0;97;44m\x0f"
       "A\x1b[0;37;40m  ",
       1999},
      {sgResized,
       "\x1b[0m\x1b[2J\x1b[H\x1b[0;97;44m\x0f"
       "A\x1b[0;37;40m  ",
       1999},
      {sgWoken, "", 0},
  };
  for (const TCase& c : cases) {
    ShowCell();
    Terminal.Signal(Clock.NowMs() + 10, c.Reports);
    Session.WaitForInput();
    std::string output = Terminal.TakeOutput();
    EXPECT_EQ(output.substr(0, std::string(c.Start).size()), c.Start) << c.Reports;
    EXPECT_EQ(std::count(output.begin(), output.end(), ' '), c.Blanks) << c.Reports;
  }
}

TEST_F(TerminalSessionTest, ANewSizeGoesToTheModelAndTheViewsPaintItBeforeItIsSent) {
  ShowCell();
  std::vector<TPoint> sizes;
  Session.SetResizeHandler([&] {
    TScreenBuffer& model = Session.Screen();
    sizes.push_back({model.Width(), model.Height()});
    model.Put(model.Width() - 1, model.Height() - 1, TCell{'Z', 0x70});
  });
  Terminal.Signal(Clock.NowMs() + 10, sgResized, {100, 30});
  Terminal.Signal(Clock.NowMs() + 20, sgResized, {100, 30});  // the same size again
  Session.WaitForInput();
  std::string output = Terminal.TakeOutput();
  EXPECT_EQ(sizes, (std::vector<TPoint>{{100, 30}}));
  // The cell that still fits keeps what it held.
  EXPECT_EQ(output.rfind("\x1b[0m\x1b[2J\x1b[H\x1b[0;97;44m\x0f"
                         "A\x1b[0;37;40m ",
                         0),
            0u);
  EXPECT_EQ(std::count(output.begin(), output.end(), ' '), 100 * 30 - 2);
  EXPECT_NE(output.find("\x1b[30;47mZ"), std::string::npos);
  Session.WaitForInput();
  EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(TerminalSessionTest, AfterAChildEveryCellDrawnIsSentInFullWithTheCursorPlaced) {
  ShowCell();
  Session.Screen().Put(0, 0, TCell{'A', 0x1F});
  Session.Flush();
  EXPECT_EQ(Terminal.TakeOutput(), "");
  Session.ForgetPicture();
  Session.Screen().Put(0, 0, TCell{'A', 0x1F});
  Session.Flush();
  EXPECT_EQ(Terminal.TakeOutput(),
            "\x1b[H\x1b[0;97;44m\x0f"
            "A\r\x1b[?25l");
}

TEST(TerminalSession, TerminalThatGoesAwayEndsWithTheErrorsNumber) {
  for (int error : {EIO, EINVAL}) {
    TFakeClock clock;
    TScriptedTerminal terminal(clock);
    TTerminalSession session(terminal, clock, TTerminalKind{});
    terminal.Vanish(5, error);
    EXPECT_EXIT(session.WaitForInput(), ::testing::ExitedWithCode(error), "") << error;
  }
}

// The key wait takes no repeats of a button held meanwhile: once the first
// is due, the wait sleeps until the key instead of spinning on it.
TEST_F(TerminalSessionTest, KeyWaitSleepsThroughAHeldButton) {
  Terminal.Input(0, "\x1b[<0;5;3M");
  Terminal.Input(2000, "\x1b[21~");
  EXPECT_EQ(WaitForKey(Session), kbF10);
  EXPECT_EQ(Clock.NowMs(), 2000);
  EXPECT_EQ(Terminal.Timeouts, (std::vector<int>{-1, 440, -1}));
}

TEST_F(TerminalSessionTest, KeyWaitTakesOneWholeKeyAndLeavesMouseEventsAndFurtherKeys) {
  Terminal.Input(0, "\x1b[<0;5;25M");
  Terminal.Input(10, "\x1b[<0;5;25m\x1b[2");
  Terminal.Input(20, "1~ab");
  EXPECT_EQ(WaitForKey(Session), kbF10);
  TEvent event;
  ASSERT_TRUE(Session.GetMouseEvent(event));
  EXPECT_EQ(event.What, evMouseDown);
  EXPECT_EQ(event.Where, (TPoint{4, 24}));
  ASSERT_TRUE(Session.GetMouseEvent(event));
  EXPECT_EQ(event.What, evMouseUp);
  EXPECT_EQ(NextKey().first, 0x1E61);
  EXPECT_EQ(NextKey().first, 0x3062);
  EXPECT_FALSE(Session.GetKeyEvent(event));
}

// Type-ahead taken while a file is read: what has arrived is decoded at
// once, without a wait; the keys before the one asked for stay queued, a
// signal report stays for the next wait, and the keys still to come are not
// waited for.
TEST_F(TerminalSessionTest, TypeAheadIsTakenWithoutWaitingAndTellsOfTheKeyAskedFor) {
  Terminal.Input(0, "ab");
  Terminal.Input(0, "\x1b[<0;5;25M");
  Terminal.Signal(0, sgContinued);
  Terminal.Input(5, "c\x1b[21~d");
  EXPECT_FALSE(Session.TypedAhead(kbF10));
  EXPECT_EQ(Terminal.Timeouts, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(NextKey().first, 0x1E61);
  EXPECT_EQ(NextKey().first, 0x3062);
  TEvent event;
  ASSERT_TRUE(Session.GetMouseEvent(event));
  EXPECT_EQ(event.What, evMouseDown);
  Clock.Advance(5);
  EXPECT_TRUE(Session.TypedAhead(kbF10));
  EXPECT_EQ(NextKey().first, 0x2E63);
  EXPECT_FALSE(Session.GetKeyEvent(event));
  EXPECT_EQ(Terminal.TakeSignals(), static_cast<unsigned>(sgContinued));
}

}  // namespace
