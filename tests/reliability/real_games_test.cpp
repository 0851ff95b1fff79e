#include <signal.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "launcher_run.h"

namespace {

// A terminal game from Debian: its command line (the arguments, a blank and
// the launch name), how it shows it runs, a few keys of play, and how it is
// quit the normal way.
struct TRealGame {
  std::string Path;
  std::string Arguments;
  std::string LaunchName;
  std::string Shows;  // text on its first screen
  std::vector<std::string> Play;
  std::vector<std::string> Quit;  // sent one after the other, each after a pause
};

const TRealGame NInvaders = {"/usr/games/ninvaders",         "-l", "1", "Press SPACE to start",
                             {" ", "\x1bOD", "\x1bOC", " "}, {"q"}};
// -m: "mesg n" while it runs.
const TRealGame MoonBuggy = {"/usr/games/moon-buggy", "", "-m", "Moon-Buggy", {"x"}, {"q"}};
// The launch name is its score file, in the run's directory.
const TRealGame Robots = {"/usr/games/robots", "", "scores", "Directions:", {"h", "l"}, {"q", "y"}};

void PrintTo(const TRealGame& game, std::ostream* out) {
  *out << game.Path;
}

class TRealGames : public TLauncherRun {
 protected:
  // The game and a second title after it, so that Down has somewhere to go.
  bool Install(const TRealGame& game) {
    if (access(game.Path.c_str(), X_OK) != 0) return false;
    WriteFile("config.ini", SettingsText(game.Path, game.Arguments));
    WriteFile("games.cat",
              CatalogueLine(game.LaunchName, "1 game") + CatalogueLine("other", "2 other"));
    return true;
  }

  // The games window's rows: the emulator has no alternate screen, so the
  // bars stay as the game and the launch echo left them.
  std::string Window() const {
    std::string rows;
    for (int y = 1; y <= 23; ++y) rows += Pty->RowText(y) + "\n";
    return rows;
  }

  // Starts the first title and waits for the game's first screen.
  void StartGame(const TRealGame& game) {
    Picture = Window();
    std::size_t before = Pty->Output().size();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForOutput(game.Shows, before)) << game.Path << "\n" << Pty->ScreenText();
  }

  // Sends keys with a pause after each, as a player types them: a game
  // may drop what comes before it is ready for it.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      Pty->Send(key);
      Pty->WaitUntil([] { return false; }, 150);
    }
  }

  // The games window is back whole, the launcher in its own modes, the game's
  // modes reset, and its keys work.
  void ExpectLauncherBack(std::size_t after, const std::string& how) {
    ASSERT_TRUE(WaitForList(after)) << how << "\n" << Pty->ScreenText();
    ASSERT_TRUE(Pty->WaitUntil([&] { return Window() == Picture; })) << how << "\n"
                                                                     << Pty->ScreenText();
    ExpectOwnModes();
    EXPECT_EQ(Pty->SendsForUp(), "\x1b[A") << how;
    EXPECT_EQ(Pty->SendsForKeypad1(), "1") << how;
    EXPECT_EQ(Pty->MouseMode(), 2) << how;
    EXPECT_FALSE(Pty->CursorVisible()) << how;
    Pty->Send(KeyDown);
    EXPECT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << how << "\n"
                                                                         << Pty->ScreenText();
  }

  // The games window before the game.
  std::string Picture;
};

class TRealGameQuit : public TRealGames, public ::testing::WithParamInterface<TRealGame> {};

// Each game is started, played a little and quit its own way; the launcher
// comes back whole and ends leaving the terminal as it found it.
TEST_P(TRealGameQuit, QuitTheNormalWayGivesTheLauncherBackWhole) {
  const TRealGame& game = GetParam();
  if (!Install(game)) GTEST_SKIP() << game.Path << " is not installed";
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(StartGame(game));
  Type(game.Play);
  std::size_t before = Pty->Output().size();
  Type(game.Quit);
  ASSERT_NO_FATAL_FAILURE(ExpectLauncherBack(before, game.Path));
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

INSTANTIATE_TEST_SUITE_P(Debian, TRealGameQuit, ::testing::Values(NInvaders, MoonBuggy, Robots),
                         [](const ::testing::TestParamInfo<TRealGame>& info) {
                           std::string name =
                               info.param.Path.substr(info.param.Path.rfind('/') + 1);
                           std::erase(name, '-');
                           return name;
                         });

// A game killed with SIGKILL leaves application cursor keys, its keypad
// mode and the alternate screen on: the launcher resets them, and F10
// leaves none of them to the shell.
TEST_F(TRealGames, AKilledGameLeavesNothingBehind) {
  if (!Install(NInvaders)) GTEST_SKIP() << NInvaders.Path << " is not installed";
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(StartGame(NInvaders));
  Type({" "});
  EXPECT_EQ(Pty->SendsForUp(), "\x1bOA") << "the game's cursor keys";
  std::size_t before = Pty->Output().size();
  std::string pid = std::to_string(Pty->Pid());
  // The game is the launcher's only child.
  std::string children = ReadFile("/proc/" + pid + "/task/" + pid + "/children");
  ASSERT_FALSE(children.empty());
  kill(std::stoi(children), SIGKILL);
  ASSERT_NO_FATAL_FAILURE(ExpectLauncherBack(before, "killed"));
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// arithmetic asks in cooked mode at the cursor: it gets the shell's
// terminal, a visible cursor and the default colours, below what the
// picture left; Ctrl+D ends it.
TEST_F(TRealGames, ALineGameAsksWithAVisibleCursorInTheDefaultColours) {
  // Sums only.
  TRealGame arithmetic = {"/usr/games/arithmetic", "-o", "+", " = ", {}, {"\x04"}};
  if (!Install(arithmetic)) GTEST_SKIP() << arithmetic.Path << " is not installed";
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(StartGame(arithmetic));
  EXPECT_TRUE(Pty->CursorVisible());
  EXPECT_TRUE(Pty->DefaultPen());
  int y = Pty->CursorY();
  EXPECT_NE(Pty->RowText(y).find(" = "), std::string::npos) << Pty->ScreenText();
  EXPECT_TRUE(Pty->Cell(0, y).DefaultColours) << Pty->ScreenText();
  Pty->Send("0\r");
  ASSERT_TRUE(Pty->WaitUntil([&] {
    return Pty->ScreenText().find("Right!") != std::string::npos ||
           Pty->ScreenText().find("What?") != std::string::npos;
  })) << Pty->ScreenText();
  std::size_t before = Pty->Output().size();
  Type(arithmetic.Quit);
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ExpectOwnModes();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Ctrl+Z in a game under a job-control shell: the shell's line stands on
// a fresh line below the picture, in the default colours, with a cursor.
TEST_F(TRealGames, AGameStoppedUnderAShellLeavesTheShellItsLineBelowThePicture) {
  if (!Install(Robots)) GTEST_SKIP() << Robots.Path << " is not installed";
  ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, LAUNCHER_PATH}));
  ASSERT_NO_FATAL_FAILURE(StartGame(Robots));
  Type(Robots.Play);
  std::size_t before = Pty->Output().size();
  Pty->Send("\x1a");
  ASSERT_TRUE(WaitForOutput("JOB STOPPED", before)) << Pty->ScreenText();
  ExpectShellLineBelowThePicture("JOB STOPPED", "stopped");
  // The job shell's fg takes a line; the stopped game's modes are still the
  // terminal's (no line editing), so the line ends in a plain LF.
  Pty->Send("\n");
  Type(Robots.Play);
  before = Pty->Output().size();
  Type(Robots.Quit);
  ASSERT_NO_FATAL_FAILURE(ExpectLauncherBack(before, "continued"));
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

}  // namespace
