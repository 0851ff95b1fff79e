#include "runtime/threads/workers.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "failing_thread_starter.h"
#include "runtime/files/read_watch.h"

namespace {

// When threads fail to start, fewer workers share the work: every piece is
// done once, and ready() hears how many workers there are.
TEST(Workers, ThreadsThatCannotStartLeaveTheWorkToThoseThatDid) {
  for (unsigned allowed : {0u, 1u, 3u, 10u}) {
    SCOPED_TRACE(allowed);
    std::vector<std::atomic<int>> done(40);
    unsigned told = 0;
    RunWorkers(
        5, [&](unsigned workers) { told = workers; },
        [&](unsigned worker, unsigned workers) {
          for (std::size_t piece = worker; piece < done.size(); piece += workers) ++done[piece];
        },
        FailingAfter(allowed));
    EXPECT_EQ(told, std::min(allowed, 4u) + 1);
    for (const auto& piece : done) EXPECT_EQ(piece.load(), 1);
  }
}

// Every worker thread starts with every signal blocked, so handlers run on
// the main thread; the caller's own mask is as it was.
TEST(Workers, WorkerThreadsBlockEverySignalAndTheCallersMaskStays) {
  sigset_t before, after;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  std::mutex lock;
  std::vector<sigset_t> masks;
  RunWorkers(
      3, [](unsigned) {},
      [&](unsigned worker, unsigned) {
        if (worker == 0) return;
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        std::lock_guard<std::mutex> hold(lock);
        masks.push_back(mask);
      });
  ASSERT_EQ(masks.size(), 2u);
  for (const sigset_t& mask : masks)
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD, SIGPIPE})
      EXPECT_TRUE(sigismember(&mask, signal)) << signal;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal = 1; signal < NSIG; ++signal) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
  }
}

// Rounds go on until every worker is done: each round's merge sees every
// worker's step of that round, and a worker done early keeps taking part.
TEST(Workers, RoundsMergeAfterEveryStepUntilAllAreDone) {
  for (unsigned allowed : {0u, 3u}) {
    SCOPED_TRACE(allowed);
    std::vector<int> steps;  // a worker's steps so far
    std::atomic<int> stepsTaken{0};
    std::vector<std::vector<int>> seenAtMerge;
    std::atomic<int> finished{0};
    std::mutex lock;
    TRoundWork work;
    work.Ready = [&](unsigned workers) {
      steps.assign(workers, 0);
      seenAtMerge.assign(workers, {});
    };
    // Worker w has w + 2 steps of work.
    work.Step = [&](unsigned worker, unsigned) {
      if (steps[worker] < static_cast<int>(worker) + 2) {
        ++steps[worker];
        ++stepsTaken;
      }
      return steps[worker] < static_cast<int>(worker) + 2;
    };
    work.Merge = [&](unsigned worker, unsigned, bool) {
      std::lock_guard<std::mutex> hold(lock);
      seenAtMerge[worker].push_back(stepsTaken.load());
    };
    work.Finish = [&](unsigned, unsigned) { ++finished; };
    RunRounds(4, work, FailingAfter(allowed));
    unsigned workers = static_cast<unsigned>(steps.size());
    EXPECT_EQ(workers, std::min(allowed, 3u) + 1);
    EXPECT_EQ(finished.load(), static_cast<int>(workers));
    // The last worker has the most work: workers + 1 rounds, and at each
    // merge all steps of that round are taken.
    for (const std::vector<int>& seen : seenAtMerge) {
      ASSERT_EQ(seen.size(), workers + 1);
      int total = 0;
      for (std::size_t round = 0; round < seen.size(); ++round) {
        for (unsigned worker = 0; worker < workers; ++worker) total += round < worker + 2 ? 1 : 0;
        EXPECT_EQ(seen[round], total) << round;
      }
    }
  }
}

// Pieces shared through the rounds' phases: every piece of every phase is
// handled once, by whichever worker took it, however many workers started
// and however slow one of them is.
TEST(Workers, SharedPiecesAreEachHandledOncePerPhase) {
  constexpr std::size_t Pieces = 50;
  constexpr int Rounds = 3;  // three merges and the finish: four phases
  for (unsigned allowed : {0u, 3u}) {
    SCOPED_TRACE(allowed);
    std::vector<std::atomic<int>> handled(Pieces * (Rounds + 1));
    std::optional<TSharedPieces> pieces;
    std::vector<int> steps, phases;
    TRoundWork work;
    work.Ready = [&](unsigned workers) {
      pieces.emplace(Pieces, workers);
      steps.assign(workers, 0);
      phases.assign(workers, 0);
    };
    work.Step = [&](unsigned worker, unsigned) { return ++steps[worker] < Rounds; };
    auto take = [&](unsigned worker, unsigned) {
      int phase = phases[worker]++;
      pieces->Take(worker, [&](std::size_t piece) {
        if (worker == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++handled[static_cast<std::size_t>(phase) * Pieces + piece];
      });
    };
    work.Merge = [&](unsigned worker, unsigned workers, bool) { take(worker, workers); };
    work.Finish = take;
    RunRounds(4, work, FailingAfter(allowed));
    for (std::size_t i = 0; i < handled.size(); ++i) EXPECT_EQ(handled[i].load(), 1) << i;
  }
}

// Memory that cannot be had on a worker thread ends the process with the
// report of error 203, as the new-handler does, not with an exception
// leaving the thread; the same for a detached one.
TEST(WorkersDeathTest, MemoryRunningOutOnAWorkerThreadIsError203) {
  auto outOfMemory = [] { throw std::bad_alloc(); };
  EXPECT_EXIT(RunWorkers(
                  2, [](unsigned) {},
                  [&](unsigned worker, unsigned) {
                    if (worker == 1) outOfMemory();
                    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
                  }),
              testing::ExitedWithCode(203), "Runtime error 203 at New\\.");
  EXPECT_EXIT(
      {
        RunDetached(outOfMemory);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      testing::ExitedWithCode(203), "Runtime error 203 at New\\.");
}

// The error kept is the first reported, whatever comes after it; no error
// (0) never counts.
TEST(Workers, FirstErrorIsTheFirstReported) {
  struct {
    std::vector<int> Reports;
    int Kept;
  } cases[] = {{{}, 0}, {{0, 0}, 0}, {{5}, 5}, {{5, 13}, 5}, {{0, 13, 5, 0}, 13}};
  for (const auto& c : cases) {
    TFirstError first;
    for (int error : c.Reports) first.Report(error);
    EXPECT_EQ(first.Get(), c.Kept) << testing::PrintToString(c.Reports);
  }
}

// The calling thread, done with its own work, waits for a slow worker under
// the read watch: the user is still heard while another reader is held.
TEST(Workers, TheCallingThreadWaitsForTheOthersUnderTheReadWatch) {
  static std::atomic<int> watched;
  watched = 0;
  SetReadWatch([](void*) { ++watched; }, nullptr);
  bool heard = false;
  RunWorkers(
      2, [](unsigned) {},
      [&](unsigned worker, unsigned) {
        if (worker == 0) return;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (watched < 3 && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        heard = watched >= 3;
      });
  SetReadWatch(nullptr, nullptr);
  EXPECT_TRUE(heard);
}

}  // namespace
