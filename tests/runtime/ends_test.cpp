/*
 * Ends a process by fatal error, by Terminate and by exhausted memory, and checks what it leaves
 * behind. Each end happens in the separate process of EXPECT_EXIT, so the parent sees only its
 * exit code and, where CaptureConsole was called inside the statement, the console text in
 * console.log.
 */
#include "runtime/ends.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <new>

#include "runtime/console.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

void MarkFirst() {
  Console::Write("first ");
}
void MarkSecond() {
  Console::Write("second ");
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
  // The report pads the number to three digits, 2 as 002, while the exit code is the plain 2.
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
  // The search resumes one byte past the first match, so npos means that Terminate did not run the
  // handler again.
  EXPECT_EQ(Output().find("first ", Output().find("first ") + 1), std::string::npos);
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

}  // namespace
