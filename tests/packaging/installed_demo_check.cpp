// Runs an installed game-launcher on its installed demo in an 80x25 pty:
// the first screen, one game started through the demo's config.ini, F10.
// Usage: installed_demo_check PROGRAM DEMO_DIR. Exit status 0 when all of it
// holds; otherwise the failed step and the screen on standard error.
#include <cstdio>
#include <string>

#include "pty_harness.h"

namespace {

bool Fail(const TPtyHarness& pty, const char* step) {
  std::fprintf(stderr, "installed_demo_check: %s\n%s\n", step, pty.ScreenText().c_str());
  return false;
}

bool RunDemo(const std::string& program, const std::string& demoDir) {
  TPtyOptions options;
  options.Argv = {program};
  options.WorkDir = demoDir;
  TPtyHarness pty(options);
  if (!pty.WaitForText("Games", 0) || !pty.WaitForText("F10 Exit", 24))
    return Fail(pty, "no menu bar or status line on the first screen");
  pty.Send(" ");  // ends the start-up key wait
  if (!pty.WaitForText("Asteroids", 2)) return Fail(pty, "no list after the key wait");
  // The first title runs the installed stand-in game, found through the
  // path on line 5 of the installed config.ini.
  pty.Send("\r");
  if (!pty.WaitForText("Now playing [play] [ASTEROIDS]"))
    return Fail(pty, "the demo's stand-in game did not start");
  // The launch echo (program, then command line) goes to the console and
  // the list is then drawn over it: look for it in what was written.
  std::size_t gameEnd = pty.Output().size();
  pty.Send(" ");
  if (!pty.WaitUntil(
          [&] { return pty.Output().find("play ASTEROIDS", gameEnd) != std::string::npos; }))
    return Fail(pty, "no launch echo after the game");
  pty.Send("\x1b[21~");  // F10
  if (!pty.WaitForExit()) return Fail(pty, "F10 did not end the launcher");
  if (pty.ExitStatus() != 0) return Fail(pty, "the exit status after F10 is not 0");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: installed_demo_check PROGRAM DEMO_DIR\n");
    return 2;
  }
  return RunDemo(argv[1], argv[2]) ? 0 : 1;
}
