/*
 * Runs one job on several threads, the caller being worker 0. RunWorkers holds the started threads
 * at a latch until ready has seen the final count, and joins them after the caller's share.
 * RunRounds builds on it, a barrier keeping steps and merges apart.
 */
#include "runtime/workers.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <barrier>
#include <latch>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

std::thread StartQuietThread(std::function<void()> body) {
  sigset_t all, old;
  sigfillset(&all);
  // A fault of the thread's own is raised on it whatever its mask, and a
  // blocked one ends the process at once, past the crash handlers.
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&all, fault);
  // A new thread inherits this mask, so it is set before the start and undone on both paths.
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throw;
  }
}

void RunWorkers(unsigned wanted, const std::function<void(unsigned workers)>& ready,
                const std::function<void(unsigned worker, unsigned workers)>& work,
                const TThreadStarter& start) {
  std::latch begin(1);
  unsigned workers = 1;
  std::vector<std::thread> threads;
  for (unsigned worker = 1; worker < wanted; ++worker) {
    try {
      threads.push_back(start([&, worker] {
        begin.wait();
        work(worker, workers);
      }));
    } catch (const std::system_error&) {
      // With wanted 4 and the third start failing, workers stays 3: the caller and two threads.
      break;
    }
    ++workers;
  }
  ready(workers);
  begin.count_down();
  work(0u, workers);
  for (std::thread& thread : threads) thread.join();
}

void RunRounds(unsigned wanted, const TRoundWork& work, const TThreadStarter& start) {
  // Chars, as vector<bool> packs bits that workers could not write at the same time.
  std::vector<char> done;
  bool allDone = false;
  auto endOfPhase = [&]() noexcept {
    allDone = std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
  };
  std::optional<std::barrier<decltype(endOfPhase)>> phases;
  // Only the workers that started report being done.
  auto ready = [&](unsigned workers) {
    done.assign(workers, 0);
    phases.emplace(workers, endOfPhase);
    work.Ready(workers);
  };
  auto rounds = [&](unsigned worker, unsigned workers) {
    for (;;) {
      // A finished worker keeps stepping until all report nothing in the same round.
      done[worker] = !work.Step(worker, workers);
      phases->arrive_and_wait();
      work.Merge(worker, workers);
      phases->arrive_and_wait();
      if (allDone) break;
    }
    work.Finish(worker, workers);
  };
  RunWorkers(wanted, ready, rounds, start);
}
