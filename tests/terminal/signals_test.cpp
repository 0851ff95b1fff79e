#include "terminal/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <thread>

#include "runtime/console.h"
#include "runtime/ends.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

// An exit handler that is sent SIGTERM while it runs and then writes its
// last byte.
void TermedMidway() {
  kill(getpid(), SIGTERM);
  timespec pause = {0, 100 * 1000000};
  nanosleep(&pause, nullptr);
  Console::Write("last");
}

// SIGTERM while F10's exit handlers run, with a second thread free to take
// it: the end under way finishes with its own status and its last byte.
TEST(SignalsDeathTest, AnEndSignalDuringTheExitHandlersWaitsForThem) {
  TTempDir directory;
  EXPECT_EXIT(
      {
        ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
        InstallSignalHandlers();
        AtExit(TermedMidway);
        std::thread idle([] {
          for (;;) pause();
        });
        idle.detach();
        Terminate(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_NE(ReadFile("console.log").find("last"), std::string::npos);
}

}  // namespace
