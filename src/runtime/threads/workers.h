#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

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
/// the work. ready(workers) runs before any work starts. Once its own work
/// is done, the calling thread waits for the others under the read watch
/// (WatchRead every 20 ms), so that a slow reader elsewhere leaves it
/// listening to the user.
void RunWorkers(unsigned wanted, const std::function<void(unsigned workers)>& ready,
                const std::function<void(unsigned worker, unsigned workers)>& work,
                const TThreadStarter& start = StartQuietThread);

/// Work in rounds on up to `wanted` workers (as RunWorkers): in each round
/// every worker runs Step, then, once all have, Merge; rounds go on until
/// every worker's Step has said it has nothing more (Merge is told when its
/// round is that last one), and Finish then runs once on each worker.
struct TRoundWork {
  std::function<void(unsigned workers)> Ready = [](unsigned) {};
  /// A worker's own part of a round; false once it has nothing more to do.
  std::function<bool(unsigned worker, unsigned workers)> Step;
  std::function<void(unsigned worker, unsigned workers, bool last)> Merge;
  std::function<void(unsigned worker, unsigned workers)> Finish;
};
void RunRounds(unsigned wanted, const TRoundWork& work,
               const TThreadStarter& start = StartQuietThread);

/// Pieces of work that several workers share phase after phase, the
/// phases kept apart by a barrier (as RunRounds's merges and finish are):
/// in each phase every piece 0 to count - 1 goes to whichever worker takes
/// it first, so that a worker that falls behind (another job on its core)
/// leaves the rest to the others. Every worker takes part in every phase.
class TSharedPieces {
 public:
  TSharedPieces(std::size_t count, unsigned workers) : Count(count), Phases(workers, 0) {}

  /// Runs handle(piece) for the pieces of this worker's next phase that it
  /// takes.
  template <class THandle>
  void Take(unsigned worker, THandle&& handle) {
    // Phase p is the tickets p * Count to (p + 1) * Count - 1 of one
    // counter.
    std::size_t end = ++Phases[worker] * Count;
    for (std::size_t ticket = Tickets.load(); ticket < end;)
      if (Tickets.compare_exchange_weak(ticket, ticket + 1)) {
        handle(ticket - (end - Count));
        ticket = Tickets.load();
      }
  }

 private:
  std::size_t Count;
  std::vector<std::size_t> Phases;
  std::atomic<std::size_t> Tickets{0};
};

/// Runs `body` on a thread of its own that nobody waits for, or on the
/// calling thread when none can be started.
void RunDetached(std::function<void()> body, const TThreadStarter& start = StartQuietThread);

/// Every worker thread's body runs inside this: memory that cannot be had
/// ends the process with the report of error 203 there, as the new-handler
/// does, instead of an exception leaving the thread.
void RunGuarded(const std::function<void()>& body);
