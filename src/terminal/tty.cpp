#include "terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "runtime/ends/ends.h"
#include "terminal/control_sequences.h"
#include "terminal/signals.h"
#include "terminal/terminal_holder.h"
#include "terminal/terminal_kind.h"
#include "terminal/terminal_modes.h"
#include "terminal/tty_write.h"

namespace {

// Shared with signal and exit handlers, hence plain statics.
int TtyFd = -1;
termios Original;

// tcsetattr, again when a signal interrupts it (TCSADRAIN waits for the
// output to drain).
bool SetModes(int action, const termios& modes) {
  int result;
  while ((result = tcsetattr(TtyFd, action, &modes)) != 0 && errno == EINTR) {}
  return result == 0;
}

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

TPoint SizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {80, 25};
  return {size.ws_col, size.ws_row};
}

// ESC [ row ; 1 H for the bottom row, then CR LF: the picture fills the
// screen, so the line feed scrolls it up by a line and brings in an empty
// one. Allocates nothing: it runs in signal handlers.
std::size_t BelowThePicture(char* out, std::size_t room) {
  static constexpr char ColumnOne[] = {';', '1', Vt::CursorPosition};
  std::size_t length = Vt::Csi.copy(out, room);
  length =
      static_cast<std::size_t>(std::to_chars(out + length, out + room, SizeOf(TtyFd).Y).ptr - out);
  length += std::string_view(ColumnOne, sizeof ColumnOne).copy(out + length, room - length);
  return length + Vt::NewLine.copy(out + length, room - length);
}

[[noreturn]] void NoTerminal(int errorNumber) {
  const char* reason = std::strerror(errorNumber);
  WriteFully(STDERR_FILENO, "game-launcher: no terminal (/dev/tty: ");
  WriteFully(STDERR_FILENO, reason);
  WriteFully(STDERR_FILENO, ")\n");
  std::exit(1);
}

}  // namespace

int OpenTerminal() {
  // An editor's shell buffer and the like: nothing may reach it, not even
  // the modes a full-screen program sets.
  if (IsDumbTerminal(std::getenv("TERM"))) {
    WriteFully(STDERR_FILENO,
               "game-launcher: this terminal (TERM=dumb) cannot show a full-screen program\n");
    std::exit(1);
  }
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
  return SizeOf(Descriptor);
}

bool TTty::Enter() {
  termios before{};
  bool crToLf = tcgetattr(TtyFd, &before) == 0 && (before.c_iflag & ICRNL) != 0;
  termios raw = RawModes();
  if (!SetModes(TCSADRAIN, raw)) return false;  // keys typed ahead stay
  int queued = 0;
  bool cooked = crToLf && ioctl(TtyFd, FIONREAD, &queued) == 0 && queued > 0;
  WriteFully(TtyFd, TerminalModes::TakeOver);
  TerminalHolder::TakenOver(cooked ? static_cast<unsigned>(queued) : 0);
  return true;
}

bool TTty::Leave() {
  return !TerminalHolder::LetGo(THolder::Nobody) || InputModesBack();
}

bool TTty::HandOver() {
  if (TerminalHolder::Now() != THolder::Launcher) return true;
  WriteFully(TtyFd, TerminalModes::PictureModesOff);
  TerminalHolder::LetGo(THolder::Game);
  return InputModesBack();
}

bool TTty::InputModesBack() {
  // Output the terminal would not take is not waited for a second time.
  bool sent = WriteFully(TtyFd, TerminalModes::InputModesOff);
  return SetModes(sent ? TCSADRAIN : TCSANOW, Original);
}

void TTty::RestoreModes() {
  SetModes(TCSANOW, Original);
}

pid_t TTty::ForegroundGroup() {
  return tcgetpgrp(TtyFd);
}

bool TTty::SetForegroundGroup(pid_t group) {
  // A process outside the foreground that sets it gets SIGTTOU, which would
  // stop it or, in an orphaned process group, fail the call.
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  bool set = tcsetpgrp(TtyFd, group) == 0;
  int error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return set;
}

void TTty::GiveForeground(pid_t group) {
  // EPERM: the group has gone meanwhile (a game killed while stopped), and
  // the wait for it sees the end.
  if (!SetForegroundGroup(group) && errno != EPERM) Terminate(errno);
}

bool TTty::TakeForeground() {
  return ForegroundGroup() == getpgrp() || SetForegroundGroup(getpgrp());
}

void TTty::HandBack(THolder next) {
  THolder holder = TerminalHolder::Now();
  if (holder != THolder::Launcher && holder != THolder::Game) return;
  // The picture's modes undone, then ESC [ row ; 1 H CR LF.
  char bytes[TerminalModes::PictureModesOff.size() + 16];
  // The default colours come first, so that the line scrolled in is blank
  // in them.
  std::size_t length = TerminalModes::PictureModesOff.copy(bytes, sizeof bytes);
  if (!TerminalHolder::ConsoleWroteLast())
    length += BelowThePicture(bytes + length, sizeof bytes - length);
  WriteFully(TtyFd, std::string_view(bytes, length));
  // At an end or a stop a terminal that refuses its modes has gone: there
  // is nothing left to give back. A child's modes stay its own.
  if (TerminalHolder::LetGo(next)) InputModesBack();
}

bool TTty::Entered() {
  return TerminalHolder::Now() == THolder::Launcher;
}

bool TTty::HandedOver() {
  return TerminalHolder::Now() == THolder::Game;
}

bool TTty::Send(std::string_view bytes) {
  TStopSignalsHeld held;
  TerminalHolder::ConsoleWrote();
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
  unsigned cooked = TerminalHolder::TakeCookedBytes(static_cast<unsigned>(n));
  for (unsigned i = 0; i < cooked; ++i)
    if (buffer[i] == '\n') buffer[i] = '\r';
  bytes.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool TTty::Write(std::string_view bytes) {
  if (bytes.empty()) return true;
  TStopSignalsHeld held;
  TerminalHolder::PictureWrote();
  // Origin mode goes off with the first picture after a take-over: the
  // switch homes the cursor, which only the picture's own moves may do.
  if (TerminalHolder::TakeOriginPending()) {
    if (!WriteFully(Descriptor, Vt::OriginModeOff)) return false;
  }
  return WriteFully(Descriptor, bytes);
}

unsigned TTty::TakeSignals() {
  return ::TakeSignals();
}
