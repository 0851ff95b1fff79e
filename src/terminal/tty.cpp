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

#include "terminal/signals.h"
#include "terminal/tty_write.h"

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

[[noreturn]] void NoTerminal(int errorNumber) {
  const char* reason = std::strerror(errorNumber);
  WriteFully(STDERR_FILENO, "launcher: no terminal (/dev/tty: ");
  WriteFully(STDERR_FILENO, reason);
  WriteFully(STDERR_FILENO, ")\n");
  std::exit(1);
}

}  // namespace

int OpenTerminal() {
  // Non-blocking: a write waits in poll, where a stop left over from cooked
  // mode is seen and undone, never inside the kernel.
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) NoTerminal(errno);
  return fd;
}

TTty::TTty(int fd) : Descriptor(fd) {
  // Without the original modes no end could give them back.
  if (tcgetattr(fd, &Original) != 0) NoTerminal(errno);
  TtyFd = fd;
}

TPoint TTty::Size() const {
  winsize size{};
  if (ioctl(Descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {80, 25};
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
  // Output the terminal would not take is not waited for a second time.
  bool sent = WriteFully(TtyFd, ModesOff);
  tcsetattr(TtyFd, sent ? TCSADRAIN : TCSANOW, &Original);
}

void TTty::RestoreModes() {
  tcsetattr(TtyFd, TCSANOW, &Original);
}

pid_t TTty::ForegroundGroup() {
  return tcgetpgrp(TtyFd);
}

void TTty::SetForegroundGroup(pid_t group) {
  // A process outside the foreground that sets it gets SIGTTOU, which would
  // stop it or, in an orphaned process group, fail the call.
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(TtyFd, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TTty::TakeForeground() {
  if (ForegroundGroup() != getpgrp()) SetForegroundGroup(getpgrp());
}

bool TTty::Entered() {
  return IsEntered != 0;
}

bool TTty::Send(std::string_view bytes) {
  return WriteFully(TtyFd, bytes);
}

TTty::TReady TTty::Wait(int timeoutMs) {
  int signalFd = SignalFd();
  pollfd fds[2] = {{Descriptor, POLLIN, 0}, {signalFd, POLLIN, 0}};
  int ready = poll(fds, signalFd >= 0 ? 2 : 1, timeoutMs);
  if (ready == 0) return TReady::None;
  // A signal interrupts the wait: its report, if any, is in the pipe.
  if (ready < 0) return errno == EINTR ? TReady::Signal : TReady::Gone;
  if (fds[0].revents & POLLIN) return TReady::Input;
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    errno = EIO;
    return TReady::Gone;
  }
  return TReady::Signal;
}

bool TTty::Read(std::string& bytes) {
  char buffer[512];
  ssize_t n;
  do {
    n = read(Descriptor, buffer, sizeof buffer);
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

bool TTty::Write(std::string_view bytes) {
  return WriteFully(Descriptor, bytes);
}

unsigned TTty::TakeSignals() {
  return ::TakeSignals();
}
