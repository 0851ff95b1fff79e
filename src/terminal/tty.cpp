#include "terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/terminal_write.h"

namespace {

// Shared with signal and exit handlers, hence plain statics.
int TtyFd = -1;
termios Original;
volatile sig_atomic_t IsEntered = 0;

// The main screen comes first: a child may have left the terminal on the
// alternate one (1047 switches back without moving the cursor, where the
// launch echo goes).
constexpr std::string_view ModesOn =
    "\x1b[?1047l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036h\x1b[?7h";
constexpr std::string_view ModesOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036l";
constexpr std::string_view HideCursor = "\x1b[?25l";

termios RawModes() {
  termios raw = Original;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
  // Reads never block: the terminal is read only after poll says so.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

int OpenTerminal() {
  // Non-blocking: a write waits in poll, where a stop left over from cooked
  // mode is seen and undone, never inside the kernel.
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const char* reason = std::strerror(errno);
    WriteFully(STDERR_FILENO, "launcher: no terminal (/dev/tty: ");
    WriteFully(STDERR_FILENO, reason);
    WriteFully(STDERR_FILENO, ")\n");
    std::exit(1);
  }
  return fd;
}

TTty::TTty(int fd) : fd_(fd) {
  TtyFd = fd;
  tcgetattr(fd, &Original);
}

TPoint TTty::Size() const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {80, 25};
  return {size.ws_col, size.ws_row};
}

void TTty::Enter(bool hideCursor) {
  termios raw = RawModes();
  tcsetattr(TtyFd, TCSADRAIN, &raw);  // keys typed ahead stay
  WriteFully(TtyFd, ModesOn);
  if (hideCursor) WriteFully(TtyFd, HideCursor);
  IsEntered = 1;
}

void TTty::Leave() {
  if (!IsEntered) return;
  IsEntered = 0;
  WriteFully(TtyFd, ModesOff);
  tcsetattr(TtyFd, TCSADRAIN, &Original);
}

bool TTty::Entered() {
  return IsEntered != 0;
}

TTty::TReady TTty::Wait(int timeoutMs, int otherFd) const {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {otherFd, POLLIN, 0}};
  int ready = poll(fds, otherFd >= 0 ? 2 : 1, timeoutMs);
  if (ready <= 0) return TReady::None;  // timeout, or a signal (the pipe tells which)
  if (fds[0].revents & POLLIN) return TReady::Input;
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    errno = EIO;
    return TReady::Gone;
  }
  return TReady::Other;
}

bool TTty::Read(std::string& bytes) const {
  char buffer[512];
  ssize_t n;
  do {
    n = read(fd_, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // After poll said input, end of file means the terminal hung up.
    if (n == 0 || errno != EAGAIN) {
      if (n == 0) errno = EIO;
      return false;
    }
    return true;
  }
  bytes.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool TTty::Write(std::string_view bytes) const {
  return WriteFully(fd_, bytes);
}
