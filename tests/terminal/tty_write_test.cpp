#include "terminal/tty_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "fake_signal_safe_clock.h"
#include "runtime/ends/ends.h"

namespace {

// A pty whose output is stopped (as by an XOFF), its slave non-blocking in
// raw or cooked modes; the writes to it wait on the fake clock.
class TtyWriteTest : public ::testing::Test {
 protected:
  void Open(bool raw) {
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    termios modes{};
    tcgetattr(Slave, &modes);
    if (raw) cfmakeraw(&modes);
    tcsetattr(Slave, TCSANOW, &modes);
    fcntl(Slave, F_SETFL, fcntl(Slave, F_GETFL) | O_NONBLOCK);
    tcflow(Slave, TCOOFF);
  }
  ~TtyWriteTest() override {
    close(Master);
    close(Slave);
  }

  int Master = -1;
  int Slave = -1;
  TFakeSignalSafeClock Clock;
};

// In raw mode a stop can only be left from cooked mode: after 250 ms
// without room the output is started again.
TEST_F(TtyWriteTest, OutputStoppedFor250MsIsStartedAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  EXPECT_TRUE(WriteFully(Slave, "picture"));
  EXPECT_EQ(TFakeSignalSafeClock::NowMs(), 250);
}

// Once the end is under way a terminal that takes nothing is given up 1 s
// after the exit handlers began.
TEST_F(TtyWriteTest, TheEndGivesUpOnATerminalThatTakesNothingAfterOneSecond) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  EXPECT_EXIT(
      {
        RunExitHandlers();
        bool gaveUp = !WriteFully(Slave, "hand-back") && errno == EAGAIN;
        _exit(gaveUp && TFakeSignalSafeClock::NowMs() == 1000 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
