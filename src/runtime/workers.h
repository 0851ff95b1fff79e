#pragma once

#include <atomic>
#include <functional>
#include <thread>

/// Starts a thread that runs `body`; throws std::system_error when no thread
/// can be started.
using TThreadStarter = std::function<std::thread(std::function<void()> body)>;

/// The starter every caller uses outside tests: the thread starts with every
/// signal blocked but those of a fault in its own code, so that signal
/// handlers keep running on the main thread, as the terminal layer expects.
std::thread StartQuietThread(std::function<void()> body);

/// The first error reported by any of several threads.
class TFirstError {
 public:
  /// Keeps `error` unless one came before it; 0 is no error.
  void Report(int error) {
    int none = 0;
    if (error != 0) Error.compare_exchange_strong(none, error);
  }
  int Get() const { return Error.load(); }

 private:
  std::atomic<int> Error{0};
};

/// Runs work(worker, workers) on up to `wanted` workers, the calling thread
/// being worker 0; when fewer threads can be started, fewer workers share
/// the work. ready(workers) runs before any work starts.
void RunWorkers(unsigned wanted, const std::function<void(unsigned workers)>& ready,
                const std::function<void(unsigned worker, unsigned workers)>& work,
                const TThreadStarter& start = StartQuietThread);

/// Work in rounds on up to `wanted` workers (as RunWorkers): in each round
/// every worker runs Step, then, once all have, Merge; rounds go on until
/// every worker's Step has said it has nothing more, and Finish then runs
/// once on each worker.
struct TRoundWork {
  std::function<void(unsigned workers)> Ready = [](unsigned) {};
  /// A worker's own part of a round; false once it has nothing more to do.
  std::function<bool(unsigned worker, unsigned workers)> Step;
  std::function<void(unsigned worker, unsigned workers)> Merge;
  std::function<void(unsigned worker, unsigned workers)> Finish;
};
void RunRounds(unsigned wanted, const TRoundWork& work,
               const TThreadStarter& start = StartQuietThread);
