// Loaded into a program under test with LD_PRELOAD: a poll made while the
// file named by OVERFLOWING_POLL_GATE exists recurses without bound, so the
// stack of the thread that polls overflows inside the call.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int Deeper(int depth);
// Called through a pointer the compiler cannot see through, so the
// recursion is never made a loop.
int (*volatile Next)(int) = Deeper;

int Deeper(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  return Next(depth + 1) + frame[0];
}

void OverflowIfGated() {
  const char* gate = std::getenv("OVERFLOWING_POLL_GATE");
  if (gate != nullptr && access(gate, F_OK) == 0) Deeper(0);
}

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeoutMs) {
  static auto next = reinterpret_cast<int (*)(pollfd*, nfds_t, int)>(dlsym(RTLD_NEXT, "poll"));
  OverflowIfGated();
  return next(fds, count, timeoutMs);
}
