// A badly behaved game for hand-over tests. argv[1] says how it misbehaves:
// "crash" (SIGSEGV), "raw" (leaves the terminal raw), "alternate" (switches
// to the alternate screen and stays), "read" (logs the line it reads),
// "modes" (leaves behind every mode a game may set that changes how the
// terminal draws or what its keys send), and anything else just ends. First it appends to the file
// named by CHILD_LOG what it was given, "<how> icanon=N echo=N isig=N fds=<open fds above 2>",
// shows "CHILD <how> READY" and reads one line from the terminal, so that a
// test can look at the terminal while it runs; an interrupt ends it there.
#include <dirent.h>
#include <fcntl.h>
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

void Show(const std::string& text) {
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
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
  Append(how + TerminalModes() + " fds=" + OpenDescriptors() + "\n");
  Show("CHILD " + how + " READY\r\n");
  char line[256];
  ssize_t length = read(STDIN_FILENO, line, sizeof line - 1);
  if (length < 0) length = 0;
  if (how == "crash") {
    signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would turn it into an exit
    raise(SIGSEGV);
  } else if (how == "raw") {
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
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
