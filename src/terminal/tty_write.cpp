#include "terminal/tty_write.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/ends/ends.h"
#include "runtime/ends/monotonic_time.h"

namespace {

// How long output may stay blocked before a stop is looked at.
constexpr int StalledMs = 250;

// Two kinds of stop can outlive cooked mode: one from tcflow, which TCOON
// undoes, and one from a Ctrl+S the kernel took while XON/XOFF was on (its
// look-ahead on a full input queue can race with the switch to raw mode),
// which only a change of modes from XON/XOFF on to off undoes.
void RestartLeftoverStop(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || (modes.c_iflag & IXON) != 0) return;
  tcflow(fd, TCOON);
  termios flowControl = modes;
  flowControl.c_iflag |= IXON;
  tcsetattr(fd, TCSANOW, &flowControl);
  tcsetattr(fd, TCSANOW, &modes);
}

// How long a wait for room may last: StalledMs, or less once the end's
// writes run out of time; 0 when they have.
int WaitForRoomMs() {
  std::int64_t deadline = EndWritesDeadlineMs();
  if (deadline == 0) return StalledMs;
  return static_cast<int>(std::clamp<std::int64_t>(deadline - MonotonicMs(), 0, StalledMs));
}

}  // namespace

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Full: wait for room, and look at a stop that lasts.
      int waitMs = WaitForRoomMs();
      if (waitMs == 0) return false;
      pollfd wait = {fd, POLLOUT, 0};
      if (PollOnClock(&wait, 1, waitMs) == 0) RestartLeftoverStop(fd);
    } else if (written == 0 || errno != EINTR) {
      if (written == 0) errno = EIO;
      return false;
    }
  }
  return true;
}
