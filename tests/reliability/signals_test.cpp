#include <poll.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "launcher_run.h"

namespace {

// CPU seconds of every child reaped so far.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class TSignals : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(RECORDER_PATH, ""));
    WriteFile("games.cat", CatalogueLine("ONE", "First") + CatalogueLine("TWO", "Second"));
  }
};

TEST_F(TSignals, TermAndHangupEndWithTheTerminalGivenBack) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    ASSERT_NO_FATAL_FAILURE(Browse());
    Pty->Signal(signalNumber);
    ASSERT_TRUE(Pty->WaitForExit()) << signalNumber;
    EXPECT_EQ(Pty->ExitStatus(), 128 + signalNumber);
    ExpectGivenBack();
    EXPECT_NE(Pty->RowText(0).find(" GAMES "), std::string::npos) << "the last picture stays";
  }
}

// On a terminal that reads nothing (a stalled link) the end's writes give
// up, and SIGTERM ends the launcher with the modes given back all the same,
// without waiting for the output to drain, which on a serial line would
// never end; a resize first leaves the launcher waiting in its repaint.
TEST_F(TSignals, TermEndsTheLauncherOnATerminalThatReadsNothing) {
  for (bool serial : {false, true}) {
    TPtyOptions options;
    if (serial) options.Env = PreloadEnv(SERIAL_DRAIN_PATH);
    ASSERT_NO_FATAL_FAILURE(BrowseWith(options));
    Pty->StallOutput();
    Pty->Resize(100, 30);
    Pty->Signal(SIGTERM);
    ASSERT_TRUE(Pty->WaitForExit()) << serial;
    EXPECT_EQ(Pty->ExitStatus(), 128 + SIGTERM);
    termios modes = Pty->Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
  }
}

// A terminal that is slow but still reads gets the whole hand-back at an
// end; the resize first leaves the launcher waiting for room in its
// repaint.
TEST_F(TSignals, ASlowTerminalThatStillReadsGetsTheWholeHandBack) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->StallOutput();
  Pty->Resize(100, 30);
  poll(nullptr, 0, 300);
  Pty->Signal(SIGTERM);
  poll(nullptr, 0, 300);
  Pty->ResumeOutput(256);
  ASSERT_TRUE(Pty->WaitForExit(20000));
  EXPECT_EQ(Pty->ExitStatus(), 128 + SIGTERM);
  ExpectGivenBack();
  EXPECT_TRUE(Pty->CursorVisible());
}

TEST_F(TSignals, InterruptAndQuitAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Signal(SIGINT);
  Pty->Signal(SIGQUIT);
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  EXPECT_FALSE(Pty->Exited());
  ExpectOwnModes();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

TEST_F(TSignals, ResizeRepaintsThePicture) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  std::size_t before = Pty->Output().size();
  Pty->Resize(100, 30);
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 29)) << Pty->ScreenText();
  EXPECT_EQ(Pty->Cell(2, 3).Bg, 2) << "the focus stays";
  EXPECT_NE(Pty->RowText(2).find("First"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Under a job-control shell the stop really stops the launcher: the terminal
// is the shell's meanwhile, and the continue takes it back with a repaint.
TEST_F(TSignals, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, LAUNCHER_PATH}));
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  kill(PidIn("job.pid"), SIGTSTP);
  ASSERT_TRUE(Pty->WaitForText("JOB STOPPED")) << Pty->ScreenText();
  ExpectGivenBack();
  std::size_t before = Pty->Output().size();
  Pty->Send("\r");  // the shell's fg
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitForText("Second", 3)) << Pty->ScreenText();
  ExpectOwnModes();
  EXPECT_EQ(Pty->Cell(2, 3).Bg, 2) << "the focus stays";
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Whether the launcher leads the session (hang-up signal) or runs as a job
// below a shell (end of input, EIO), a vanished terminal ends it at once
// and without spinning.
TEST_F(TSignals, VanishedTerminalEndsTheLauncherPromptly) {
  struct TCase {
    std::vector<std::string> Argv;
    int Status;
  } cases[] = {
      {{LAUNCHER_PATH}, 128 + SIGHUP},
      {{JOB_SHELL_PATH, LAUNCHER_PATH}, EIO},
  };
  for (const TCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Browse(c.Argv));
    double cpuBefore = ChildCpuSeconds();
    Pty->Hangup();
    ASSERT_TRUE(Pty->WaitForExit(3000)) << c.Argv.size();
    EXPECT_EQ(Pty->ExitStatus(), c.Status) << c.Argv.size();
    EXPECT_LT(ChildCpuSeconds() - cpuBefore, 0.5) << c.Argv.size();
  }
}

}  // namespace
