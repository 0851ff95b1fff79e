// A stand-in game for the demo catalogue: prints what it was started with,
// waits for one key and ends.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Reads one key without waiting for Enter, leaving the terminal as it was.
void WaitForOneKey() {
  termios saved{};
  bool isTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (isTerminal) {
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  char key = 0;
  [[maybe_unused]] ssize_t count = read(STDIN_FILENO, &key, 1);
  if (isTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

int main(int argc, char** argv) {
  std::string words;
  for (int i = 1; i < argc; ++i) words += std::string(i > 1 ? " " : "") + "[" + argv[i] + "]";
  std::printf("\r\n  Now playing %s. Press any key to go back to the launcher.\r\n", words.c_str());
  std::fflush(stdout);
  WaitForOneKey();
  return 0;
}
