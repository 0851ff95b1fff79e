// A badly behaved game for hand-over tests. argv[1] says how it misbehaves:
// "crash" (SIGSEGV), "raw" (leaves the terminal raw), "alternate" (switches
// to the alternate screen and stays), "read" (logs the line it reads),
// "modes" (leaves behind every mode a game may set that changes how the
// terminal draws or what its keys send), "stop" and "tstp" (stop themselves
// with SIGSTOP or SIGTSTP), "foreground" (makes a process group of its own
// the terminal's foreground and leaves it so), "fg-stop" (the same, then
// stops with SIGTSTP), "bg-read" (moves to a process group of its own
// outside the foreground, so that its read stops it with SIGTTIN until it
// is given the foreground), "stubborn" (ignores SIGTERM and SIGHUP and sets
// raw modes), "keys" (sets, before it shows it is ready, every mode that
// changes what the keys and the mouse send, the alternate screen, DEC line
// drawing in G1, a pen of its own and a hidden cursor), "busy" (writes on
// row 5 without a pause while it waits for its line, and on SIGTSTP for
// 300 ms more before it stops, as a curses game puts its screen away),
// "helper" (the same as "foreground", then starts a helper in its group
// that ignores SIGTERM and SIGHUP and waits for ever, its pid in
// helper.pid), "pause" (waits for a signal, not for a line), and anything
// else just ends. First it writes its pid to child.pid in the
// current directory, appends to the file named by CHILD_LOG what it was
// given, "<how> icanon=N echo=N isig=N fds=<open fds above 2>" (and "ended
// by <signal>" when SIGTERM or SIGHUP ends it), shows "CHILD <how> READY"
// and reads one line from the terminal, so that a test can look at the
// terminal while it runs; an interrupt ends it there. One that stopped
// shows "CHILD <how> CONTINUED" when it goes on and reads one more line
// before it ends.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Append(const std::string& text) {
  const char* name = std::getenv("CHILD_LOG");
  if (name == nullptr) return;
  int log = open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return;
  [[maybe_unused]] ssize_t n = write(log, text.data(), text.size());
  close(log);
}

// Logs the end signal, then ends by it.
void EndedBy(int signalNumber) {
  const char* name = std::getenv("CHILD_LOG");
  int log = name != nullptr ? open(name, O_WRONLY | O_APPEND | O_CLOEXEC) : -1;
  char line[16] = "ended by ";
  std::size_t length = 9;
  if (signalNumber >= 10) line[length++] = static_cast<char>('0' + signalNumber / 10);
  line[length++] = static_cast<char>('0' + signalNumber % 10);
  line[length++] = '\n';
  [[maybe_unused]] ssize_t n = write(log, line, length);
  close(log);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void WritePid(const char* name, pid_t process) {
  int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string pid = std::to_string(process) + "\n";
  [[maybe_unused]] ssize_t n = write(file, pid.data(), pid.size());
  close(file);
}

void SetRawModes() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// Moves to a process group of its own in the terminal's foreground.
void TakeForeground() {
  setpgid(0, 0);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  signal(SIGTTOU, SIG_DFL);
}

// A helper in the same process group that only an end of the whole group
// ends.
void StartStubbornHelper() {
  // Ignored from the fork on, before the helper first runs.
  signal(SIGTERM, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  pid_t helper = fork();
  if (helper == 0)
    for (;;) pause();
  signal(SIGTERM, EndedBy);
  signal(SIGHUP, EndedBy);
  WritePid("helper.pid", helper);
}

void Show(const std::string& text) {
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
}

void StopLikeCurses(int) {
  constexpr char busy[] = "\x1b[5;1Hbusy";
  for (int i = 0; i < 20; ++i) {
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, busy, sizeof busy - 1);
    usleep(15000);
  }
  // The stop itself comes once the handler returns; one is enough.
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

// The descriptors above 2 that the child inherited, "3,7," and so on.
std::string OpenDescriptors() {
  std::string list;
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) return "?";
  while (const dirent* entry = readdir(directory)) {
    int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(directory))
      list += std::string(entry->d_name) + ",";
  }
  closedir(directory);
  return list;
}

std::string TerminalModes() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  auto flag = [](tcflag_t on) { return on != 0 ? "1" : "0"; };
  return std::string(" icanon=") + flag(modes.c_lflag & ICANON) +
         " echo=" + flag(modes.c_lflag & ECHO) + " isig=" + flag(modes.c_lflag & ISIG);
}

}  // namespace

int main(int argc, char** argv) {
  std::string how = argc > 1 ? argv[1] : "";
  WritePid("child.pid", getpid());
  signal(SIGTERM, EndedBy);
  signal(SIGHUP, EndedBy);
  Append(how + TerminalModes() + " fds=" + OpenDescriptors() + "\n");
  if (how == "foreground" || how == "fg-stop" || how == "helper") TakeForeground();
  if (how == "helper") StartStubbornHelper();
  if (how == "bg-read") setpgid(0, 0);
  if (how == "stubborn") {
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    SetRawModes();
  }
  if (how == "keys") {
    // Application cursor keys and keypad, any-motion mouse reports in the
    // X10, UTF-8, urxvt and SGR-pixel encodings, focus reports.
    Show("\x1b[?1h\x1b=\x1b[?9h\x1b[?1001h\x1b[?1003h\x1b[?1005h\x1b[?1015h\x1b[?1016h\x1b[?1004h");
    Show("\x1b[?1049h\x1b)0\x1b[1;31;44m\x1b[?25l");
  }
  Show("CHILD " + how + " READY\r\n");
  if (how == "pause")
    for (;;) pause();
  char line[256];
  if (how == "busy") {
    signal(SIGTSTP, StopLikeCurses);
    for (pollfd input{STDIN_FILENO, POLLIN, 0}; poll(&input, 1, 0) <= 0;) Show("\x1b[5;1Hbusy");
  }
  ssize_t length = read(STDIN_FILENO, line, sizeof line - 1);
  if (length < 0) length = 0;
  if (how == "stop" || how == "tstp" || how == "fg-stop") {
    raise(how == "stop" ? SIGSTOP : SIGTSTP);
    Show("CHILD " + how + " CONTINUED\r\n");
    length = read(STDIN_FILENO, line, sizeof line - 1);
  }
  if (how == "crash") {
    signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would turn it into an exit
    raise(SIGSEGV);
  } else if (how == "raw") {
    SetRawModes();
  } else if (how == "alternate") {
    Show("\x1b[?1049h\x1b[2JALTERNATE");
  } else if (how == "modes") {
    // Scroll region rows 5-10, origin mode, insert mode, DEC line drawing in
    // G0 and G1 with G1 shifted in, reverse screen, autowrap off, the kitty
    // keyboard protocol (all keys as escape codes) and modifyOtherKeys 2.
    Show("\x1b[5;10r\x1b[?6h\x1b[4h\x1b(0\x1b)0\x0e\x1b[?5h\x1b[?7l\x1b[>31u\x1b[>4;2m");
  } else if (how == "read") {
    Append("line=" + std::string(line, static_cast<std::size_t>(length)));
  }
  return 0;
}
