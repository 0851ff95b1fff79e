#include "runtime/ends/ends.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <new>
#include <thread>

#include "fake_signal_safe_clock.h"
#include "runtime/ends/console.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

void MarkFirst() {
  Console::Write("first ");
}
void MarkSecond() {
  Console::Write("second ");
}

// A handler slow enough that a second end comes while it runs.
void SlowLast() {
  timespec pause = {0, 100 * 1000000};
  nanosleep(&pause, nullptr);
  Console::Write("last ");
}

class EndsDeathTest : public testing::Test {
 protected:
  TTempDir Directory;
  std::string Output() const { return ReadFile("console.log"); }
  static void CaptureConsole() { ConsoleOutput::SetOutput(OpenAppendFile("console.log")); }
};

TEST_F(EndsDeathTest, FatalErrorRunsTheHandlersNewestFirstThenReports) {
  EXPECT_EXIT(
      {
        CaptureConsole();
        AtExit(MarkFirst);
        AtExit(MarkSecond);
        FatalError(2, "StartGame");
      },
      testing::ExitedWithCode(2), "");
  EXPECT_NE(Output().find("second "), std::string::npos);
  EXPECT_LT(Output().find("second "), Output().find("first "));
  EXPECT_NE(Output().find("Runtime error 002 at StartGame.\r\n"), std::string::npos) << Output();
}

TEST_F(EndsDeathTest, HandlersRunOnceAtTerminate) {
  EXPECT_EXIT(
      {
        CaptureConsole();
        AtExit(MarkFirst);
        RunExitHandlers();
        Terminate(7);
      },
      testing::ExitedWithCode(7), "");
  EXPECT_NE(Output().find("first "), std::string::npos);
  EXPECT_EQ(Output().find("first ", Output().find("first ") + 1), std::string::npos);
}

// Two threads out of memory together: the second waits for the first, whose
// handlers and report come whole.
TEST_F(EndsDeathTest, ASecondEndOnAnotherThreadWaitsForTheFirst) {
  EXPECT_EXIT(
      {
        CaptureConsole();
        AtExit(SlowLast);
        std::barrier start(2);
        auto outOfMemory = [&] {
          start.arrive_and_wait();
          FatalError(ErrorOutOfMemory, "New");
        };
        std::thread first(outOfMemory);
        std::thread second(outOfMemory);
        first.join();
        second.join();
      },
      testing::ExitedWithCode(203), "");
  std::string out = Output();
  std::size_t report = out.find("Runtime error 203 at New.\r\n\x1b[0m");
  ASSERT_NE(report, std::string::npos) << out;
  EXPECT_LT(out.find("last "), report) << out;
  EXPECT_EQ(out.find("Runtime error", report + 1), std::string::npos) << out;
}

TEST_F(EndsDeathTest, TheEndsWritesAreBoundOneSecondAfterTheHandlersBegin) {
  EXPECT_EXIT(
      {
        TFakeSignalSafeClock clock(5000);
        bool before = EndWritesDeadlineMs() == 0;
        RunExitHandlers();
        _exit(before && EndWritesDeadlineMs() == 6000 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(EndsDeathTest, ABrokenConsoleDoesNotRecurseAndKeepsTheFirstNumber) {
  EXPECT_EXIT(
      {
        ConsoleOutput::SetOutput(1000);  // not open: every write fails with EBADF
        FatalError(2, "LoadTitles");
      },
      testing::ExitedWithCode(2), "");
}

TEST_F(EndsDeathTest, ExhaustedMemoryIsError203) {
  EXPECT_EXIT(
      {
        CaptureConsole();
        InstallRunTime();
        std::get_new_handler()();
      },
      testing::ExitedWithCode(203), "");
  EXPECT_NE(Output().find("Runtime error 203 at New.\r\n"), std::string::npos) << Output();
}

// Before the terminal is set up the console goes nowhere, and the report
// goes to standard error.
TEST_F(EndsDeathTest, ExhaustedMemoryBeforeTheTerminalIsReportedOnStandardError) {
  EXPECT_EXIT(
      {
        InstallRunTime();
        std::get_new_handler()();
      },
      testing::ExitedWithCode(203), "Runtime error 203 at New\\.\n");
}

// The longest report: ten digits (a negative number shows as unsigned) and
// a location cut at 200 bytes, with the line end of standard error.
TEST_F(EndsDeathTest, TheLongestReportIsWrittenWhole) {
  EXPECT_EXIT(FatalError(-1, std::string(250, 'w')), testing::ExitedWithCode(255),
              "Runtime error 4294967295 at w{200}\\.\n");
}

}  // namespace
