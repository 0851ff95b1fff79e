#include "runtime/threads/workers.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/ends/ends.h"
#include "runtime/files/read_watch.h"

namespace {

// How often the calling thread looks at the input while it waits for the
// other workers.
constexpr auto WatchEvery = std::chrono::milliseconds(20);

// The started workers still at work, which the calling thread waits for.
class TRunning {
 public:
  void Add() {
    std::lock_guard<std::mutex> hold(Lock);
    ++Count;
  }
  void Done() {
    std::lock_guard<std::mutex> hold(Lock);
    if (--Count == 0) AllDone.notify_all();
  }
  void WaitWatched() {
    std::unique_lock<std::mutex> hold(Lock);
    while (!AllDone.wait_for(hold, WatchEvery, [this] { return Count == 0; })) {
      hold.unlock();
      WatchRead();
      hold.lock();
    }
  }

 private:
  std::mutex Lock;
  std::condition_variable AllDone;
  unsigned Count = 0;
};

}  // namespace

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    FatalError(ErrorOutOfMemory, "New");
  }
}

std::thread StartQuietThread(std::function<void()> body) {
  sigset_t all, old;
  sigfillset(&all);
  // A fault of the thread's own is raised on it whatever its mask, and a
  // blocked one ends the process at once, past the crash handlers.
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&all, fault);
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
  TRunning running;
  std::vector<std::thread> threads;
  for (unsigned worker = 1; worker < wanted; ++worker) {
    running.Add();
    try {
      threads.push_back(start([&, worker] {
        begin.wait();
        RunGuarded([&] { work(worker, workers); });
        running.Done();
      }));
    } catch (const std::system_error&) {
      running.Done();
      break;
    }
    ++workers;
  }
  ready(workers);
  begin.count_down();
  work(0u, workers);
  running.WaitWatched();
  for (std::thread& thread : threads) thread.join();
}

void RunRounds(unsigned wanted, const TRoundWork& work, const TThreadStarter& start) {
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
      done[worker] = !work.Step(worker, workers);
      phases->arrive_and_wait();
      work.Merge(worker, workers, allDone);
      phases->arrive_and_wait();
      if (allDone) break;
    }
    work.Finish(worker, workers);
  };
  RunWorkers(wanted, ready, rounds, start);
}

void RunDetached(std::function<void()> body, const TThreadStarter& start) {
  // Shared, so that the body is still at hand when no thread can start.
  auto shared = std::make_shared<std::function<void()>>(std::move(body));
  try {
    start([shared] { RunGuarded(*shared); }).detach();
  } catch (const std::system_error&) {
    (*shared)();
  }
}
