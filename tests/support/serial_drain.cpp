// Loaded into a program under test with LD_PRELOAD: a terminal's drain
// (tcsetattr with TCSADRAIN) waits, as a serial line's does, until the
// terminal takes output again; a pty's own drain never waits. A terminal
// that reads nothing so keeps a drain waiting for good, and a signal ends
// the wait with EINTR, as it ends the kernel's.
#include <dlfcn.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

extern "C" int tcsetattr(int fd, int action, const termios* modes) {
  static auto next =
      reinterpret_cast<int (*)(int, int, const termios*)>(dlsym(RTLD_NEXT, "tcsetattr"));
  if (action == TCSADRAIN && isatty(fd)) {
    pollfd output = {fd, POLLOUT, 0};
    if (poll(&output, 1, -1) < 0) return -1;
  }
  return next(fd, action, modes);
}
