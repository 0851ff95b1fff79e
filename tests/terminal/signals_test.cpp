#include "terminal/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <thread>

#include "runtime/ends/console.h"
#include "runtime/ends/ends.h"
#include "runtime/threads/main_thread_wake.h"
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

// Another thread's wake ends a poll on the reports' pipe and is told
// apart from the reports that repaint.
TEST(Signals, AWakeFromAnotherThreadIsReportedAsAWakeOnly) {
  InstallSignalHandlers();
  TakeSignals();
  std::thread waker(WakeMainThread);
  waker.join();
  pollfd ready = {SignalFd(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 1000), 1);
  EXPECT_EQ(TakeSignals(), static_cast<unsigned>(sgWoken));
}

}  // namespace
