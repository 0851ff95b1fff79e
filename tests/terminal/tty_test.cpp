#include "terminal/tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

TEST(Tty, FailedPollIsTheTerminalGoneNotATimeout) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  TTty tty(slave);
  EXPECT_EXIT(WaitWithoutDescriptors(tty), ::testing::ExitedWithCode(0), "");
  close(master);
  close(slave);
}

// A terminal that has gone refuses its modes: the mode changes say so,
// with the error, rather than going on as if they had been made.
TEST(Tty, ModeChangesOnAVanishedTerminalFail) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  TTty tty(slave);
  ASSERT_TRUE(TTty::Enter(true));
  close(master);
  errno = 0;
  EXPECT_FALSE(TTty::Leave());
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(TTty::Enter(true));
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(TTty::Entered());
  close(slave);
}

// A terminal that is not this process's controlling terminal refuses to
// change its foreground group: the calls say so rather than going on as if
// the launcher were in the foreground.
TEST(Tty, AForegroundTheTerminalRefusesIsReported) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  TTty tty(slave);
  errno = 0;
  EXPECT_FALSE(TTty::SetForegroundGroup(getpgrp()));
  EXPECT_EQ(errno, ENOTTY);
  errno = 0;
  EXPECT_FALSE(TTty::TakeForeground());
  EXPECT_EQ(errno, ENOTTY);
  close(master);
  close(slave);
}

}  // namespace
