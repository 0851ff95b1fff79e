#include "runtime/read_watch.h"

#include <atomic>
#include <thread>

#include "runtime/monotonic_time.h"

namespace {

// How often a wait on a silent descriptor looks at the input.
constexpr int WatchEveryMs = 20;

// Set on the main thread; other threads only read them to see that the
// watch is not theirs.
std::atomic<TReadWatch> Watch{nullptr};
std::atomic<void*> WatchContext{nullptr};
std::atomic<std::thread::id> WatchThread;

bool Watched() {
  return Watch.load() != nullptr && std::this_thread::get_id() == WatchThread.load();
}

}  // namespace

void SetReadWatch(TReadWatch watch, void* context) {
  WatchThread = std::this_thread::get_id();
  WatchContext = context;
  Watch = watch;
}

void WatchRead() {
  if (Watched()) Watch.load()(WatchContext.load());
}

void WatchUntilReadable(int fd) {
  if (!Watched()) return;
  for (;;) {
    Watch.load()(WatchContext.load());
    pollfd ready = {fd, POLLIN, 0};
    // Any answer but a time-out (input, an end, an error) lets the read
    // itself report it.
    if (PollOnClock(&ready, 1, WatchEveryMs) != 0) return;
  }
}
