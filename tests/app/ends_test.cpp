#include <signal.h>

#include <cstdio>

#include "launcher_session.h"

namespace {

// What the job shell writes when its job has ended: the stand-in for the
// user's shell prompt.
constexpr std::string_view Prompt = "shell$ ";
constexpr std::string_view StatusText = " F10 Exit  Enter Start game";

// The launcher runs as a job below the job shell, which leaves its prompt
// where the launcher left the cursor.
class TEnds : public TLauncherSession {
 protected:
  void SetUp() override {
    WriteDefaultConfig();
    WriteNumberedCatalogue(3);
  }
  void BrowseAsJob() {
    std::remove("job.pid");
    ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, LAUNCHER_PATH}));
  }
  // The pid the job shell gave its job, once it has written all of it.
  pid_t JobPid() {
    EXPECT_TRUE(Pty->WaitUntil([&] { return Log("job.pid").ends_with('\n'); }));
    return static_cast<pid_t>(std::stoi(Log("job.pid")));
  }

  // The prompt on row `y` at column 1, in the terminal's default colours,
  // the cursor visible after it; the terminal given back whole.
  void ExpectPromptOnRow(int y) {
    ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
    EXPECT_EQ(Text(0, y, static_cast<int>(Prompt.size())), Prompt) << Pty->ScreenText();
    EXPECT_TRUE(Pty->Cell(0, y).DefaultColours);
    EXPECT_TRUE(Pty->CursorVisible());
    EXPECT_EQ(Pty->CursorX(), static_cast<int>(Prompt.size()));
    EXPECT_EQ(Pty->CursorY(), y);
    ExpectGivenBack();
  }
};

// F10, SIGTERM and SIGHUP: the last picture stays, scrolled up one line for
// the empty line below it, where the shell's prompt then stands.
TEST_F(TEnds, EveryEndLeavesThePictureAndPutsThePromptBelowIt) {
  struct TCase {
    int Signal;  // 0: F10
    int Status;
  } cases[] = {{0, 0}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Signal);
    ASSERT_NO_FATAL_FAILURE(BrowseAsJob());
    if (c.Signal == 0) {
      Pty->Send(KeyF10);
    } else {
      kill(JobPid(), c.Signal);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectPromptOnRow(24));
    EXPECT_EQ(Pty->ExitStatus(), c.Status);
    EXPECT_EQ(Text(35, 0, 9), "═ GAMES ═");
    EXPECT_EQ(Text(0, 23, static_cast<int>(StatusText.size())), StatusText);
  }
}

// The error line stands on the empty line below the picture, the prompt
// below it.
TEST_F(TEnds, TheFatalErrorLineStandsBelowThePicture) {
  ASSERT_NO_FATAL_FAILURE(BrowseAsJob());
  std::remove("games.cat");
  Pty->Send(KeyEnter);
  ASSERT_NO_FATAL_FAILURE(ExpectPromptOnRow(24));
  EXPECT_EQ(Pty->ExitStatus(), 2);
  EXPECT_EQ(Pty->RowText(23).substr(0, 31), "Runtime error 002 at StartGame.");
  EXPECT_EQ(Text(0, 22, static_cast<int>(StatusText.size())), StatusText);
}

// config.ini goes once the start-up check has read it: the catalogue the
// check opened stays open.
TEST_F(TEnds, TheSilentEndWithoutConfigIniPutsThePromptBelowThePicture) {
  Start({JOB_SHELL_PATH, LAUNCHER_PATH});
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  ASSERT_TRUE(WaitForOpenFile(JobPid(), "games.cat"));
  std::remove("config.ini");
  Pty->Send("x");
  ASSERT_NO_FATAL_FAILURE(ExpectPromptOnRow(24));
  EXPECT_EQ(Pty->ExitStatus(), 0);
  EXPECT_EQ(Text(0, 23, static_cast<int>(StatusText.size())), StatusText);
}

// A start-up report keeps its light red text; the prompt follows it on the
// next line, in the default colours.
TEST_F(TEnds, TheStartUpReportKeepsItsColourAndThePromptFollowsIt) {
  std::remove("config.ini");
  Start({JOB_SHELL_PATH, LAUNCHER_PATH});
  ASSERT_NO_FATAL_FAILURE(ExpectPromptOnRow(1));
  EXPECT_EQ(Pty->RowText(0).substr(0, 21), "Config.ini Not found!");
  EXPECT_EQ(Attr(0, 0), 0x0C);
  EXPECT_EQ(Attr(20, 0), 0x0C);
}

// A stop gives the terminal back as an end does; the continue paints the
// whole picture again.
TEST_F(TEnds, AStopGivesTheTerminalBackBelowThePictureAndTheContinueRepaints) {
  ASSERT_NO_FATAL_FAILURE(BrowseAsJob());
  kill(JobPid(), SIGTSTP);
  ASSERT_TRUE(Pty->WaitForText("JOB STOPPED", 23)) << Pty->ScreenText();
  EXPECT_EQ(Pty->Cell(0, 23).Char, U'J');
  EXPECT_TRUE(Pty->Cell(0, 23).DefaultColours);
  EXPECT_TRUE(Pty->CursorVisible());
  EXPECT_EQ(Text(0, 22, static_cast<int>(StatusText.size())), StatusText);
  ExpectGivenBack();
  std::size_t before = Pty->Output().size();
  Pty->Send("\r");
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  EXPECT_EQ(Text(35, 1, 9), "═ GAMES ═");
  EXPECT_FALSE(Pty->CursorVisible());
  ExpectOwnModes();
  Pty->Send(KeyF10);
  ASSERT_NO_FATAL_FAILURE(ExpectPromptOnRow(24));
}

}  // namespace
