#include "terminal/tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace {

TEST(Tty, DescriptorWithoutTerminalModesIsNoTerminal) {
  int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EXIT(TTty{fd}, ::testing::ExitedWithCode(1), "game-launcher: no terminal");
  close(fd);
}

// Waits where poll fails (EINVAL: more descriptors than the process may
// open); status 0 when the wait says the terminal has gone.
void WaitWithoutDescriptors(TTty& tty) {
  rlimit none = {0, 0};
  setrlimit(RLIMIT_NOFILE, &none);
  bool gone = tty.Wait(10000) == TTerminalIo::TReady::Gone && errno == EINVAL;
  std::_Exit(gone ? 0 : 1);
}

// A tty over a fresh pty that is not this process's controlling terminal.
class TPtyTty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    Tty.emplace(Slave);
  }
  void TearDown() override {
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
  }
  void HangUp() {
    close(Master);
    Master = -1;
  }

  int Master = -1;
  int Slave = -1;
  std::optional<TTty> Tty;
};

TEST_F(TPtyTty, FailedPollIsTheTerminalGoneNotATimeout) {
  EXPECT_EXIT(WaitWithoutDescriptors(*Tty), ::testing::ExitedWithCode(0), "");
}

// A terminal that has gone refuses its modes: the mode changes say so,
// with the error, rather than going on as if they had been made.
TEST_F(TPtyTty, ModeChangesOnAVanishedTerminalFail) {
  ASSERT_TRUE(TTty::Enter());
  HangUp();
  errno = 0;
  EXPECT_FALSE(TTty::Leave());
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(TTty::Enter());
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(TTty::Entered());
}

// A terminal that is not this process's controlling terminal refuses to
// change its foreground group: the calls say so rather than going on as if
// the launcher were in the foreground.
TEST_F(TPtyTty, AForegroundTheTerminalRefusesIsReported) {
  errno = 0;
  EXPECT_FALSE(TTty::SetForegroundGroup(getpgrp()));
  EXPECT_EQ(errno, ENOTTY);
  errno = 0;
  EXPECT_FALSE(TTty::TakeForeground());
  EXPECT_EQ(errno, ENOTTY);
}

}  // namespace
