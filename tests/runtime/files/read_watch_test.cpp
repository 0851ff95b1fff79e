#include "runtime/files/read_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A signal during the wait for a silent descriptor (a resize, say) does not
// end it: the watch goes on running until there is input, so the read that
// follows never blocks unwatched.
TEST(ReadWatch, TheWaitForInputOutlastsSignals) {
  struct sigaction quiet = {}, before;
  quiet.sa_handler = [](int) {};
  ASSERT_EQ(sigaction(SIGUSR1, &quiet, &before), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  static std::atomic<int> watched;
  watched = 0;
  SetReadWatch([](void*) { ++watched; }, nullptr);
  std::thread signaller([waiting = pthread_self(), writer = ends[1]] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      pthread_kill(waiting, SIGUSR1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(write(writer, "x", 1), 1);
  });
  WatchUntilReadable(ends[0]);
  pollfd input = {ends[0], POLLIN, 0};
  EXPECT_EQ(poll(&input, 1, 0), 1);
  signaller.join();
  SetReadWatch(nullptr, nullptr);
  EXPECT_GE(watched, 4);
  sigaction(SIGUSR1, &before, nullptr);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
