// The yardstick of a launch: in raw mode on its terminal, for every byte
// typed it runs /bin/true with posix_spawn, waits for it and writes "done".
// Ends at end of input or at the byte 'q'.
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// POSIX has the program declare it; <unistd.h> does only with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

int main() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 1;
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  const char ready[] = "ready\r\n";
  if (write(STDOUT_FILENO, ready, sizeof ready - 1) < 0) return 1;
  char byte;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != 'q') {
    char path[] = "/bin/true";
    char* argv[] = {path, nullptr};
    pid_t child;
    if (posix_spawn(&child, path, nullptr, nullptr, argv, environ) == 0) waitpid(child, nullptr, 0);
    const char done[] = "done\r\n";
    if (write(STDOUT_FILENO, done, sizeof done - 1) < 0) return 1;
  }
  return 0;
}
