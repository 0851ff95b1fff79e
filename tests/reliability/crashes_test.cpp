#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "launcher_run.h"

namespace {

const std::vector<std::string> UnderJobShell = {JOB_SHELL_PATH, "-w", LAUNCHER_PATH};

class TCrash : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(RECORDER_PATH, ""));
    WriteFile("games.cat", CatalogueLine("ONE", "First") + CatalogueLine("TWO", "Second"));
    // The crashes are the tests' own: no core dumps of them.
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
  }

  // The launcher below a job shell has ended by `signalNumber` itself (not by
  // an exit with 128 + its number), and the terminal is given back whole:
  // the shell's line comes below the picture.
  void ExpectEndedBy(int signalNumber, std::size_t after) {
    std::string ended = "JOB ENDED BY SIGNAL " + std::to_string(signalNumber);
    ASSERT_TRUE(WaitForOutput(ended, after)) << Pty->ScreenText();
    ExpectShellLineBelowThePicture(ended, ended);
    ExpectGivenBack();
    EXPECT_NE(Pty->RowText(22).find("F10 Exit"), std::string::npos) << "the picture stays";
    Pty->Send("\r");
    ASSERT_TRUE(Pty->WaitForExit());
  }
};

TEST_F(TCrash, ACrashSignalGivesTheTerminalBackThenEndsTheLauncherByTheSignal) {
  for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(signalNumber);
    ASSERT_NO_FATAL_FAILURE(Browse(UnderJobShell));
    std::size_t before = Pty->Output().size();
    kill(PidIn("job.pid"), signalNumber);
    ASSERT_NO_FATAL_FAILURE(ExpectEndedBy(signalNumber, before));
  }
}

// The poll after a key overflows the main thread's stack.
TEST_F(TCrash, AStackOverflowGivesTheTerminalBackThenEndsTheLauncherBySIGSEGV) {
  TPtyOptions options;
  options.Argv = UnderJobShell;
  options.Env = PreloadEnv(OVERFLOWING_POLL_PATH);
  options.Env.push_back("OVERFLOWING_POLL_GATE=" + Dir.Path() + "/overflow");
  ASSERT_NO_FATAL_FAILURE(BrowseWith(options));
  std::size_t before = Pty->Output().size();
  WriteFile("overflow", "");
  Pty->Send(KeyDown);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedBy(SIGSEGV, before));
}

}  // namespace
