#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include "pty_harness.h"

namespace {

// Starts the probe and waits for its first picture.
class TProbeSession : public ::testing::Test {
 protected:
  TProbeSession() : Pty(std::vector<std::string>{PROBE_PATH}) {}
  void SetUp() override { ASSERT_TRUE(Pty.WaitForText("READY", 2)) << Pty.ScreenText(); }

  void ExpectRaw() {
    termios modes = Pty.Modes();
    EXPECT_FALSE(modes.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(modes.c_iflag & (IXON | ICRNL));
    EXPECT_FALSE(modes.c_oflag & OPOST);
    for (int mode : {1000, 1002, 1006, 2004}) EXPECT_TRUE(Pty.PrivateMode(mode)) << mode;
  }
  void ExpectGivenBack() {
    termios modes = Pty.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ISIG);
    for (int mode : {1000, 1002, 1006, 2004}) EXPECT_FALSE(Pty.PrivateMode(mode)) << mode;
  }

  TPtyHarness Pty;
};

TEST_F(TProbeSession, PictureColoursAndModesDuringAndAfterTheRun) {
  TPtyCell p = Pty.Cell(0, 0);
  EXPECT_EQ(p.Char, U'P');
  EXPECT_EQ(p.Fg, 15);
  EXPECT_EQ(p.Bg, 1);
  EXPECT_FALSE(p.Bold);
  EXPECT_EQ(Pty.RowText(1).substr(0, 12), "\u2502\u2591\u25A0\u2550");
  EXPECT_EQ(Pty.Cell(0, 1).Fg, 14);
  EXPECT_EQ(Pty.Cell(0, 1).Bg, 4);
  EXPECT_EQ(Pty.Cell(4, 2).Bg, 7);
  EXPECT_FALSE(Pty.CursorVisible());
  EXPECT_TRUE(Pty.PrivateMode(7));
  ExpectRaw();

  Pty.Send("q");
  ASSERT_TRUE(Pty.WaitForExit());
  EXPECT_EQ(Pty.ExitStatus(), 0);
  ExpectGivenBack();
  // The picture stays, scrolled up by the empty line below it where the
  // cursor now stands, shown, in the default colours.
  EXPECT_EQ(Pty.RowText(1).substr(0, 5), "READY");
  EXPECT_EQ(Pty.RowText(24), std::string(80, ' '));
  EXPECT_TRUE(Pty.Cell(0, 24).DefaultColours);
  EXPECT_EQ(Pty.CursorX(), 0);
  EXPECT_EQ(Pty.CursorY(), 24);
  EXPECT_TRUE(Pty.CursorVisible());
}

TEST_F(TProbeSession, ChildGetsCookedModesWithoutMouseAndTheLauncherTakesTheTerminalBack) {
  Pty.Send("c");
  ASSERT_TRUE(Pty.WaitForText("CHILD ICANON=1 ECHO=1")) << Pty.ScreenText();
  EXPECT_FALSE(Pty.MouseTracking());
  EXPECT_FALSE(Pty.PrivateMode(2004));
  Pty.Send("\r");
  ASSERT_TRUE(Pty.WaitForText("BACK", 3)) << Pty.ScreenText();
  ExpectRaw();
}

// An XOFF that outlives cooked mode (Ctrl+S typed as a child hands the
// terminal back) must not block the program's output for good.
TEST_F(TProbeSession, OutputStoppedInRawModeIsStartedAgain) {
  Pty.StopOutput();
  Pty.Send("\x1b[A");
  ASSERT_TRUE(Pty.WaitForText("KEY 4800", 4)) << Pty.ScreenText();
}

TEST_F(TProbeSession, KeysAndMouseArriveDecoded) {
  struct TCase {
    std::string Bytes;
    std::string Shown;
    int Row;
  } cases[] = {
      {"\x1b[A", "KEY 4800", 4},
      {"\x1b[5;5~", "KEY 8400", 4},
      {"\x1b", "KEY 011B", 4},  // lone ESC, after the wait
      {"\x1bx", "KEY 2D00", 4},
      {TPtyHarness::MousePress(10, 7), "MOUSE 1 1 10 7 0", 5},
      {TPtyHarness::MouseDrag(12, 8), "MOUSE 4 1 12 8 0", 5},
      {TPtyHarness::MouseRelease(12, 8), "MOUSE 2 0 12 8 0", 5},
  };
  for (const TCase& c : cases) {
    Pty.Send(c.Bytes);
    EXPECT_TRUE(Pty.WaitForText(c.Shown, c.Row)) << c.Shown << "\n" << Pty.ScreenText();
  }
}

TEST_F(TProbeSession, RowPromptRetriesOnEnterFailsOnEscAndPutsTheRowBack) {
  struct TCase {
    const char* Keys;
    const char* Answer;
  };
  for (const TCase& c : {TCase{"x\r", "RETRY 1"}, TCase{"y\x1b", "RETRY 0"}}) {
    Pty.Send("e");
    ASSERT_TRUE(Pty.WaitForText("ASK", 24)) << Pty.ScreenText();
    EXPECT_EQ(Pty.Cell(0, 24).Bg, 1);
    Pty.Send(c.Keys);
    ASSERT_TRUE(Pty.WaitForText(c.Answer, 6)) << c.Answer << "\n" << Pty.ScreenText();
    EXPECT_EQ(Pty.RowText(24), std::string(80, ' '));
    EXPECT_EQ(Pty.Cell(0, 24).Bg, 0);
  }
}

// A resize during the prompt, wider and taller: the prompt moves to the new
// bottom row, and the row put back afterwards is that one as drawn at the
// new size.
TEST_F(TProbeSession, RowPromptFollowsAResize) {
  Pty.Send("e");
  ASSERT_TRUE(Pty.WaitForText("ASK", 24)) << Pty.ScreenText();
  Pty.Resize(120, 30);
  ASSERT_TRUE(Pty.WaitForText("ASK", 29)) << Pty.ScreenText();
  EXPECT_EQ(Pty.Cell(0, 29).Bg, 1);
  EXPECT_EQ(Pty.RowText(24), std::string(120, ' '));
  Pty.Send("\x1b");
  ASSERT_TRUE(Pty.WaitForText("RETRY 0", 6)) << Pty.ScreenText();
  EXPECT_EQ(Pty.RowText(29), std::string(120, ' '));
  EXPECT_EQ(Pty.Cell(0, 29).Bg, 0);
  Pty.Send("q");
  ASSERT_TRUE(Pty.WaitForExit());
  EXPECT_EQ(Pty.ExitStatus(), 0);
}

TEST_F(TProbeSession, SigtermAndHangupGiveTheTerminalBack) {
  Pty.Signal(SIGTERM);
  ASSERT_TRUE(Pty.WaitForExit());
  EXPECT_EQ(Pty.ExitStatus(), 128 + SIGTERM);
  ExpectGivenBack();
}

TEST_F(TProbeSession, VanishedTerminalEndsTheProgramAtOnce) {
  Pty.Hangup();
  ASSERT_TRUE(Pty.WaitForExit());
  EXPECT_EQ(Pty.ExitStatus(), 128 + SIGHUP);
}

TEST_F(TProbeSession, ResizeRepaintsTheWholePicture) {
  std::size_t before = Pty.Output().size();
  Pty.Resize(100, 30);
  ASSERT_TRUE(Pty.WaitUntil([&] {
    return Pty.Output().find("\x1b[2J", before) != std::string::npos &&
           Pty.RowText(2).substr(0, 5) == "READY";
  })) << Pty.ScreenText();
  EXPECT_EQ(Pty.Cell(0, 0).Bg, 1);
}

TEST_F(TProbeSession, StopSignalGivesTheTerminalBackAndTakesItAgain) {
  std::size_t before = Pty.Output().size();
  // The probe's process group is orphaned, so the kernel does not stop it:
  // it must take the terminal back at once instead of waiting for SIGCONT.
  Pty.Signal(SIGTSTP);
  ASSERT_TRUE(Pty.WaitUntil([&] {
    std::size_t off = Pty.Output().find("\x1b[?1000l", before);
    return off != std::string::npos && Pty.Output().find("\x1b[?1000h", off) != std::string::npos &&
           Pty.Output().find("READY", off) != std::string::npos;
  })) << Pty.ScreenText();
  Pty.Signal(SIGCONT);
  ExpectRaw();
  Pty.Send("q");
  ASSERT_TRUE(Pty.WaitForExit());
}

// A continue that comes while a stop hands the terminal back waits for the
// stop's take-back to end, and does not take the terminal a second time:
// the program runs on in its own modes. The stalled terminal holds the
// hand-back half-written while the continue arrives.
TEST_F(TProbeSession, AContinueDuringAStopsHandBackLeavesTheTerminalTakenOnce) {
  Pty.StallOutput();
  Pty.Signal(SIGTSTP);
  poll(nullptr, 0, 200);
  Pty.Signal(SIGCONT);
  poll(nullptr, 0, 100);
  std::size_t before = Pty.Output().size();
  Pty.ResumeOutput();
  Pty.Send("x");
  ASSERT_TRUE(Pty.WaitForText("KEY 2D78", 4)) << Pty.ScreenText();
  ExpectRaw();
  std::string after = Pty.Output().substr(before);
  std::size_t takeOver = after.find("\x1b[?1000h");
  EXPECT_NE(takeOver, std::string::npos);
  EXPECT_EQ(after.find("\x1b[?1000h", takeOver + 1), std::string::npos) << "taken once";
  Pty.Send("q");
  ASSERT_TRUE(Pty.WaitForExit());
}

// A stop that comes while a picture waits for room on a stalled terminal
// waits for the picture: its hand-back comes after the whole picture (the
// repaint after a resize), not into it.
TEST_F(TProbeSession, AStopDuringAPictureComesAfterThePicture) {
  Pty.StallOutput();
  Pty.Resize(100, 30);
  poll(nullptr, 0, 200);
  Pty.Signal(SIGTSTP);
  poll(nullptr, 0, 100);
  std::size_t before = Pty.Output().size();
  Pty.ResumeOutput();
  ASSERT_TRUE(Pty.WaitUntil([&] {
    return Pty.Output().find("\x1b[?1000h", before) != std::string::npos &&
           Pty.RowText(28).find("END") != std::string::npos;
  })) << Pty.ScreenText();
  std::string after = Pty.Output().substr(before);
  std::size_t handBack = after.find("\x1b[?1000l");
  ASSERT_NE(handBack, std::string::npos);
  EXPECT_LT(after.find("END"), handBack);
  ExpectRaw();
  Pty.Send("q");
  ASSERT_TRUE(Pty.WaitForExit());
}

// Without a controlling terminal the program says so in one line and ends.
TEST(TerminalProbe, NoTerminalIsOneLineOnStandardErrorAndStatusOne) {
  TNoTerminalRun run = RunWithoutTerminal(PROBE_PATH);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Errors.find("no terminal"), std::string::npos) << run.Errors;
  EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << run.Errors;
}

}  // namespace
