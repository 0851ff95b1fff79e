// Drives a program in an 80x25 pty read through libvterm and prints one
// line of figures, times in microseconds and memory in KiB.
//
//   launcher_figures browse LAUNCHER DIR PAGE_TITLE LAST_TITLE
//     from the key that ends the start-up wait: until PAGE_TITLE (the first
//     page's last) shows; the bytes of one Down inside the first page; until
//     LAST_TITLE shows after Ctrl+PgDn, typed once the page shows (the whole
//     list ready); the resident memory then and its peak; how long a lone
//     ESC takes to start closing the menu.
//   launcher_figures launch LAUNCHER DIR COUNT
//     the median time from Enter until the list is drawn again, over COUNT
//     launches.
//   launcher_figures bare BARE_SPAWN COUNT PROGRAM [ARGUMENT...]
//     the median time from a key until BARE_SPAWN reports PROGRAM, started
//     with the arguments a launch gives it, done.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pty_harness.h"

namespace {

constexpr int LimitMs = 300000;
constexpr int QuietMs = 300;

using TClock = std::chrono::steady_clock;

long Microseconds(TClock::time_point from) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - from).count());
}

[[noreturn]] void Fail(const char* what, const TPtyHarness& pty) {
  std::fprintf(stderr, "launcher_figures: %s\n%s\n", what, pty.ScreenText().c_str());
  std::exit(1);
}

// Reads output until none has come for QuietMs.
void Drain(TPtyHarness& pty) {
  for (std::size_t size = pty.Output().size();;) {
    pty.WaitUntil([] { return false; }, QuietMs);
    if (pty.Output().size() == size) return;
    size = pty.Output().size();
  }
}

long StatusKib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  return -1;
}

long Median(std::vector<long> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TPtyOptions Options(const std::string& program, const std::string& directory) {
  TPtyOptions options;
  options.Argv = {program};
  options.WorkDir = directory;
  options.TimeoutMs = LimitMs;
  return options;
}

void Browse(char** argv) {
  TPtyHarness pty(Options(argv[2], argv[3]));
  if (!pty.WaitForText("F10 Exit", 24)) Fail("no key wait", pty);
  Drain(pty);
  TClock::time_point key = TClock::now();
  pty.Send("x");
  if (!pty.WaitForText(argv[4])) Fail("no first page", pty);
  long page = Microseconds(key);
  pty.Send("\x1b[6;5~");
  if (!pty.WaitForText(argv[5])) Fail("no last title", pty);
  long full = Microseconds(key);
  long rss = StatusKib(pty.Pid(), "VmRSS:");
  long peak = StatusKib(pty.Pid(), "VmHWM:");
  pty.Send("\x1b[5;5~");
  Drain(pty);
  std::size_t before = pty.Output().size();
  pty.Send("\x1b[B");
  Drain(pty);
  std::size_t down = pty.Output().size() - before;
  pty.Send("\x1bg");
  if (!pty.WaitForText("Game Launcher")) Fail("no menu", pty);
  Drain(pty);
  before = pty.Output().size();
  TClock::time_point esc = TClock::now();
  pty.Send("\x1b");
  if (!pty.WaitUntil([&] { return pty.Output().size() > before; })) Fail("no answer to ESC", pty);
  long closing = Microseconds(esc);
  pty.Send("\x1b[21~");
  pty.WaitForExit();
  std::printf("%ld %zu %ld %ld %ld %ld\n", page, down, full, rss, peak, closing);
}

// The median time, over `count` rounds, from typing `key` until `answer`
// shows in the output; the output settles before each round.
long MedianAnswer(TPtyHarness& pty, int count, std::string_view key, std::string_view answer) {
  std::vector<long> times;
  for (; count > 0; --count) {
    Drain(pty);
    std::size_t before = pty.Output().size();
    TClock::time_point sent = TClock::now();
    pty.Send(key);
    if (!pty.WaitUntil([&] { return pty.Output().find(answer, before) != std::string::npos; }))
      Fail("no answer to the key", pty);
    times.push_back(Microseconds(sent));
  }
  return Median(times);
}

void Launch(char** argv) {
  TPtyHarness pty(Options(argv[2], argv[3]));
  if (!pty.WaitForText("F10 Exit", 24)) Fail("no key wait", pty);
  pty.Send("x");
  if (!pty.WaitForText(" GAMES ", 1)) Fail("no list", pty);
  long median = MedianAnswer(pty, std::atoi(argv[4]), "\r", " GAMES ");
  pty.Send("\x1b[21~");
  pty.WaitForExit();
  std::printf("%ld\n", median);
}

void Bare(int argc, char** argv) {
  TPtyOptions options = Options(argv[2], ".");
  options.Argv.insert(options.Argv.end(), argv + 4, argv + argc);
  TPtyHarness pty(options);
  if (!pty.WaitForText("ready")) Fail("bare spawn did not start", pty);
  long median = MedianAnswer(pty, std::atoi(argv[3]), "x", "done");
  pty.Send("q");
  pty.WaitForExit();
  std::printf("%ld\n", median);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "browse" && argc == 6)
    Browse(argv);
  else if (mode == "launch" && argc == 5)
    Launch(argv);
  else if (mode == "bare" && argc >= 5)
    Bare(argc, argv);
  else {
    std::fprintf(stderr, "usage: launcher_figures browse|launch|bare ...\n");
    return 2;
  }
  return 0;
}
