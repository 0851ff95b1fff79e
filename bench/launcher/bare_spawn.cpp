// The yardstick of a launch: in raw mode on its terminal, for every byte
// typed it runs its arguments (a program path and what it gets, as the
// launcher would start it) with posix_spawn, waits for it and writes "done".
// Ends at end of input or at the byte 'q'.
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// POSIX has the program declare it; <unistd.h> does only with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 1;
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  const char ready[] = "ready\r\n";
  if (write(STDOUT_FILENO, ready, sizeof ready - 1) < 0) return 1;
  char byte;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != 'q') {
    pid_t child;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) == 0)
      waitpid(child, nullptr, 0);
    const char done[] = "done\r\n";
    if (write(STDOUT_FILENO, done, sizeof done - 1) < 0) return 1;
  }
  return 0;
}
