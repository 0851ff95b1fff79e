/*
 * Forks real children to check how a wait passes on their stops and how EndWaitedChild ends them.
 * Fork holds the parent until the child has done its setup, so no signal comes too early.
 * SetWaitedChild then names the child to be ended, and Reaped confirms that no zombie is left.
 */
#include "runtime/children/child_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "fake_signal_safe_clock.h"

namespace {

// Forks a child that runs `body` and ends with status 0; returns once the
// child has run its setup (`ready` in the child says so).
pid_t Fork(const std::function<void(const std::function<void()>& ready)>& body) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    body([&] {
      char byte = 'r';
      [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
    });
    // _exit keeps the child from returning into the test runner and from flushing stdio buffers
    // copied from the parent.
    _exit(0);
  }
  // With the parent's writing end closed, a child that dies before it is ready ends the read below
  // instead of leaving it waiting forever.
  close(pipeFds[1]);
  char byte;
  [[maybe_unused]] ssize_t n = read(pipeFds[0], &byte, 1);
  close(pipeFds[0]);
  return child;
}

void WaitUntilStopped(pid_t child) {
  siginfo_t info{};
  // WNOWAIT leaves the stop uncollected, so a later wait can still see it.
  waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOWAIT);
}

bool Reaped(pid_t child) {
  int status;
  // ECHILD means the child was already collected; a child still running gives 0, and a zombie
  // gives its pid.
  return waitpid(child, &status, WNOHANG) < 0 && errno == ECHILD;
}

int Stops = 0;

void CountAndContinue(void*, pid_t child, int) {
  ++Stops;
  // A stopped child never ends by itself, so without this the wait would not return.
  ContinueChild(child);
}

TEST(ChildWait, EachStopIsPassedOnAndTheWaitGoesOnUntilTheEnd) {
  // With no callback the wait has to continue the child itself, or it would hang at the first
  // SIGSTOP; Stops then stays 0.
  for (void (*stopped)(void*, pid_t, int) :
       {CountAndContinue, static_cast<void (*)(void*, pid_t, int)>(nullptr)}) {
    Stops = 0;
    pid_t child = Fork([](const auto& ready) {
      ready();
      raise(SIGSTOP);
      raise(SIGSTOP);
    });
    WaitForChild(child, stopped, nullptr);
    EXPECT_EQ(Stops, stopped != nullptr ? 2 : 0);
    EXPECT_TRUE(Reaped(child));
  }
}

TEST(ChildWait, EndWaitedChildPassesTheSignalThenKillsAfterTheGrace) {
  EXPECT_EQ(EndWaitedChild(SIGTERM), NoChild);
  struct TCase {
    const char* Name;
    void (*Body)(const std::function<void()>& ready);
    bool Stop;
    int EndedBy;
  } cases[] = {
      {"ends",
       [](const auto& ready) {
         ready();
         for (;;) pause();
       },
       false, SIGTERM},
      {"stopped",
       [](const auto& ready) {
         ready();
         for (;;) pause();
       },
       true, SIGTERM},
      {"ignores",
       [](const auto& ready) {
         // Set before ready(), or the signal could arrive while SIGTERM still ends the child.
         signal(SIGTERM, SIG_IGN);
         ready();
         for (;;) pause();
       },
       false, SIGKILL},
  };
  for (const TCase& c : cases) {
    pid_t child = Fork(c.Body);
    if (c.Stop) {
      // A stopped process acts on SIGTERM only once continued, so an end by SIGTERM rather than
      // SIGKILL shows that it was woken.
      kill(child, SIGSTOP);
      WaitUntilStopped(child);
    }
    SetWaitedChild(child);
    int status = EndWaitedChild(SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(status)) << c.Name;
    EXPECT_EQ(WTERMSIG(status), c.EndedBy) << c.Name;
    EXPECT_TRUE(Reaped(child)) << c.Name;
    EXPECT_EQ(EndWaitedChild(SIGTERM), NoChild) << c.Name << ": ended once";
  }
}

// The grace on the clock: a child that ignores the signal is killed when
// 2 s have passed on it, not before.
TEST(ChildWait, TheGraceIsTwoSecondsOnTheClock) {
  pid_t child = Fork([](const auto& ready) {
    signal(SIGTERM, SIG_IGN);
    ready();
    for (;;) pause();
  });
  // Made after the fork, so only the parent, which measures the grace, runs on the fake clock.
  TFakeSignalSafeClock clock;
  SetWaitedChild(child);
  int status = EndWaitedChild(SIGTERM);
  EXPECT_EQ(TFakeSignalSafeClock::NowMs(), 2000);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace
