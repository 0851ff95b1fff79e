#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "launcher_run.h"

namespace {

// The rough child's ways of running, in catalogue order.
const std::vector<std::string> Games = {"stop", "tstp",     "foreground", "fg-stop",
                                        "read", "stubborn", "bg-read",    "keys",
                                        "busy", "helper",   "pause"};

const std::vector<std::string> Alone = {LAUNCHER_PATH};
const std::vector<std::string> UnderJobShell = {JOB_SHELL_PATH, LAUNCHER_PATH};

class TGameProcess : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(ROUGH_CHILD_PATH, ""));
    // Numbered titles keep the catalogue's order in the sorted list.
    std::string catalogue;
    for (std::size_t i = 0; i < Games.size(); ++i)
      catalogue += CatalogueLine(Games[i], std::to_string(10 + i) + " " + Games[i]);
    WriteFile("games.cat", catalogue);
  }

  static int IndexOf(const std::string& how) {
    return static_cast<int>(std::find(Games.begin(), Games.end(), how) - Games.begin());
  }

  void Launch(const std::string& how) {
    ASSERT_NO_FATAL_FAILURE(StartRoughChild(IndexOf(how), how));
  }

  // Typing a line ends the waiting game; the launcher then draws its list
  // again and has the terminal in its own modes.
  void EndGameAndExpectTheList(std::size_t after, const std::string& how) {
    Pty->Send("\r");
    ASSERT_TRUE(WaitForList(after)) << how << "\n" << Pty->ScreenText();
    ExpectOwnModes();
  }

  // True once no process has the pid, within 3 s.
  static bool GoneWithin3s(pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (kill(pid, 0) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
};

// The launcher leads its session: no shell could ever continue it, so a
// game that stops goes on at once, and the launcher after it.
TEST_F(TGameProcess, AStoppedGameGoesOnAtOnceWhenNothingCanResumeTheLauncher) {
  ASSERT_NO_FATAL_FAILURE(Browse(Alone));
  for (const std::string how : {"stop", "tstp", "fg-stop"}) {
    ASSERT_NO_FATAL_FAILURE(Launch(how));
    std::size_t before = Pty->Output().size();
    Pty->Send("\r");
    ASSERT_TRUE(WaitForOutput("CHILD " + how + " CONTINUED", before)) << Pty->ScreenText();
    ASSERT_NO_FATAL_FAILURE(EndGameAndExpectTheList(before, how));
  }
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Under a job-control shell the launcher stops with the game, the shell
// gets the terminal, and its continue reaches the game too, which has the
// terminal's foreground again if it had it before. Ctrl+Z stops the whole
// job at once when the game shares the launcher's process group, and the
// game alone when it has the foreground in a group of its own.
TEST_F(TGameProcess, UnderAJobShellTheLauncherStopsWithTheGameAndContinuesIt) {
  struct TCase {
    std::string How;
    std::string Stop;  // what the game is sent to make it stop
    bool SaysContinued;
  } cases[] = {
      {"stop", "\r", true},    {"tstp", "\r", true},          {"fg-stop", "\r", true},
      {"read", "\x1a", false}, {"foreground", "\x1a", false}, {"keys", "\x1a", false},
      {"busy", "\x1a", false},
  };
  ASSERT_NO_FATAL_FAILURE(Browse(UnderJobShell));
  for (const TCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Launch(c.How));
    std::size_t before = Pty->Output().size();
    Pty->Send(c.Stop);
    ASSERT_TRUE(WaitForOutput("JOB STOPPED", before)) << c.How << "\n" << Pty->ScreenText();
    ExpectShellLineBelowThePicture("JOB STOPPED", c.How);
    // The stopped game's own modes stay its own.
    if (c.How != "keys") ExpectGivenBack();
    std::size_t stopped = Pty->Output().size();
    Pty->Send("\r");  // the shell's fg
    if (c.SaysContinued) {
      ASSERT_TRUE(WaitForOutput("CHILD " + c.How + " CONTINUED", before)) << Pty->ScreenText();
    }
    ASSERT_NO_FATAL_FAILURE(EndGameAndExpectTheList(before, c.How));
    EXPECT_EQ(Pty->Output().find("JOB STOPPED", stopped), std::string::npos) << c.How;
  }
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// A game that leaves its own process group in the terminal's foreground
// does not keep the launcher from its terminal, with or without a shell.
TEST_F(TGameProcess, TheLauncherTakesTheForegroundBackFromAGame) {
  for (const std::vector<std::string>& argv : {Alone, UnderJobShell}) {
    ASSERT_NO_FATAL_FAILURE(Browse(argv));
    ASSERT_NO_FATAL_FAILURE(Launch("foreground"));
    ASSERT_NO_FATAL_FAILURE(EndGameAndExpectTheList(Pty->Output().size(), "foreground"));
    Pty->Send(KeyDown);
    ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
    ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  }
}

// CPU seconds process `pid` has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // utime and stime are the 12th and 13th fields after the name.
  for (int i = 1; i <= 13 && fields >> field; ++i)
    if (i >= 12) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A game that reads the terminal from a process group of its own outside
// the foreground stops with SIGTTIN: it is given the foreground, as a
// shell's fg gives it, reads its line and ends, and the launcher takes the
// foreground back. Meanwhile the launcher neither stops with the game nor
// spins.
TEST_F(TGameProcess, AGameReadingFromItsOwnBackgroundGroupGetsTheForeground) {
  for (const std::vector<std::string>& argv : {Alone, UnderJobShell}) {
    ASSERT_NO_FATAL_FAILURE(Browse(argv));
    pid_t launcher = argv == Alone ? Pty->Pid() : PidIn("job.pid");
    std::size_t before = Pty->Output().size();
    ASSERT_NO_FATAL_FAILURE(Launch("bg-read"));
    double cpuBefore = CpuSeconds(launcher);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(CpuSeconds(launcher) - cpuBefore, 0.05) << argv.size();
    ASSERT_NO_FATAL_FAILURE(EndGameAndExpectTheList(before, "bg-read"));
    EXPECT_EQ(Pty->Output().find("JOB STOPPED", before), std::string::npos) << argv.size();
    Pty->Send(KeyDown);
    ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
    ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  }
}

// SIGTERM and SIGHUP while a game runs reach the game as themselves; one
// that ignores them is killed. The launcher ends with the signal's status,
// the terminal reset from what the game left and given back whole below the
// picture, and leaves no game behind (the shell stays, and with it the
// terminal, whose hang-up would end the game all the same), nor a helper
// that ignores them in the game's own process group.
TEST_F(TGameProcess, EndSignalsDuringAGameEndTheGameAndThenTheLauncher) {
  struct TCase {
    int Signal;
    std::string How;
  } cases[] = {{SIGTERM, "read"},     {SIGHUP, "read"},     {SIGTERM, "foreground"},
               {SIGTERM, "stubborn"}, {SIGHUP, "stubborn"}, {SIGTERM, "keys"},
               {SIGHUP, "keys"},      {SIGTERM, "helper"},  {SIGHUP, "helper"}};
  for (const TCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, "-w", LAUNCHER_PATH}));
    ASSERT_NO_FATAL_FAILURE(Launch(c.How));
    pid_t game = PidIn("child.pid");
    std::size_t logged = Log("child.log").size();
    std::size_t before = Pty->Output().size();
    kill(PidIn("job.pid"), c.Signal);
    std::string ended = "JOB ENDED " + std::to_string(128 + c.Signal);
    ASSERT_TRUE(WaitForOutput(ended, before)) << c.How << "\n" << Pty->ScreenText();
    EXPECT_TRUE(GoneWithin3s(game)) << c.How << " " << c.Signal;
    if (c.How == "helper") {
      pid_t helper = PidIn("helper.pid");
      EXPECT_TRUE(GoneWithin3s(helper)) << c.Signal;
      kill(helper, SIGKILL);
    }
    ExpectShellLineBelowThePicture(ended, c.How);
    if (c.How != "stubborn") {
      EXPECT_EQ(Log("child.log").substr(logged), "ended by " + std::to_string(c.Signal) + "\n")
          << c.How;
    }
    ExpectGivenBack();
    Pty->Send("\r");
    ASSERT_TRUE(Pty->WaitForExit());
  }
}

// The second game of a two-line title starts after the first one's echo,
// which then is no longer the last output: an end or a stop during that
// game still gives the shell its line below the picture.
TEST_F(TGameProcess, AnEndOrAStopDuringATitlesSecondGameLeavesTheShellBelowThePicture) {
  WriteFile("games.cat", CatalogueLine("read", "Twice") + CatalogueLine("read", "Twice"));
  for (bool stop : {false, true}) {
    if (stop)
      ASSERT_NO_FATAL_FAILURE(Browse(UnderJobShell));
    else
      ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, "-w", LAUNCHER_PATH}));
    std::size_t start = Pty->Output().size();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForOutput("CHILD read READY", start)) << Pty->ScreenText();
    std::size_t first = Pty->Output().size();
    Pty->Send("\r");  // the first game reads its line and ends
    ASSERT_TRUE(WaitForOutput("CHILD read READY", first)) << Pty->ScreenText();
    std::size_t before = Pty->Output().size();
    std::string shell = stop ? "JOB STOPPED" : "JOB ENDED " + std::to_string(128 + SIGTERM);
    if (stop)
      Pty->Send("\x1a");
    else
      kill(PidIn("job.pid"), SIGTERM);
    ASSERT_TRUE(WaitForOutput(shell, before)) << stop << "\n" << Pty->ScreenText();
    ExpectShellLineBelowThePicture(shell, stop ? "stop" : "end");
    if (stop) {
      Pty->Send("\r");  // the shell's fg
      ASSERT_NO_FATAL_FAILURE(EndGameAndExpectTheList(before, "read"));
      ASSERT_NO_FATAL_FAILURE(ExitWithF10());
    } else {
      Pty->Send("\r");
      ASSERT_TRUE(Pty->WaitForExit());
    }
  }
}

// An end signal that comes the moment the game has started waits until the
// launcher knows the game, so that it ends the game too: one that would
// wait for ever.
TEST_F(TGameProcess, AnEndSignalAsTheGameStartsEndsTheGameToo) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    TPtyOptions options;
    options.Argv = {JOB_SHELL_PATH, "-w", LAUNCHER_PATH};
    options.Env = PreloadEnv(SIGNALLED_SPAWN_PATH);
    options.Env.push_back("SIGNALLED_SPAWN=" + std::to_string(signalNumber));
    options.Env.push_back("SIGNALLED_SPAWN_PID=" + Dir.Path() + "/spawned.pid");
    ASSERT_NO_FATAL_FAILURE(BrowseWith(options));
    std::size_t before = Pty->Output().size();
    for (int i = 0; i < IndexOf("pause"); ++i) Pty->Send(KeyDown);
    Pty->Send(KeyEnter);
    std::string ended = "JOB ENDED " + std::to_string(128 + signalNumber);
    ASSERT_TRUE(WaitForOutput(ended, before)) << Pty->ScreenText();
    pid_t game = PidIn("spawned.pid");
    bool gone = GoneWithin3s(game);
    kill(game, SIGKILL);
    EXPECT_TRUE(gone) << signalNumber;
    Pty->Send("\r");
    ASSERT_TRUE(Pty->WaitForExit());
  }
}

}  // namespace
