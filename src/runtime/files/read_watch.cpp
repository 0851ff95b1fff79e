#include "runtime/files/read_watch.h"

#include <cerrno>

#include "runtime/ends/monotonic_time.h"

namespace {

// How often a wait on a silent descriptor looks at the input.
constexpr int WatchEveryMs = 20;

// Each thread's own: a worker thread never has one, so it never reads the
// terminal beside the thread that owns it.
thread_local TReadWatch Watch = nullptr;
thread_local void* WatchContext = nullptr;

}  // namespace

void SetReadWatch(TReadWatch watch, void* context) {
  WatchContext = context;
  Watch = watch;
}

bool ReadsWatched() {
  return Watch != nullptr;
}

void WatchRead() {
  if (Watch != nullptr) Watch(WatchContext);
}

void WatchUntilReadable(int fd) {
  if (Watch == nullptr) return;
  for (;;) {
    Watch(WatchContext);
    pollfd ready = {fd, POLLIN, 0};
    // Any answer but a time-out or a signal (input, an end, an error) lets
    // the read itself report it; after a signal (a resize) the wait goes on
    // under the watch, which sees what the signal brought.
    int answer = PollOnClock(&ready, 1, WatchEveryMs);
    if (answer > 0 || (answer < 0 && errno != EINTR)) return;
  }
}
