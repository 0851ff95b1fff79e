#include "runtime/children/child_program.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>

#include <cstring>

#include "runtime/children/child_wait.h"

// POSIX has the program declare it; <unistd.h> does only with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

constexpr std::size_t MaxPathLength = 79;

TChildHandOver HandOver;

// The command tail's words, each NUL-terminated in Text.
struct TArguments {
  char Path[MaxPathLength + 1];
  char Text[MaxCommandTailLength + 1];
  char* Argv[MaxCommandTailLength / 2 + 3];
};

void SplitArguments(std::string_view program, std::string_view commandLine, TArguments& out) {
  // A path ends at a NUL in any case: keep what the exec call can take.
  program = program.substr(0, MaxPathLength);
  program = program.substr(0, program.find('\0'));
  std::memcpy(out.Path, program.data(), program.size());
  out.Path[program.size()] = '\0';

  commandLine = commandLine.substr(0, MaxCommandTailLength);
  std::size_t argc = 0;
  out.Argv[argc++] = out.Path;
  std::size_t used = 0;
  bool inWord = false;
  for (char byte : commandLine) {
    if (byte == ' ' || byte == '\t') {
      if (inWord) out.Text[used++] = '\0';
      inWord = false;
      continue;
    }
    if (!inWord) out.Argv[argc++] = out.Text + used;
    inWord = true;
    out.Text[used++] = byte;
  }
  out.Text[used] = '\0';
  out.Argv[argc] = nullptr;
}

// The child's signals as a program started from the shell has them: every
// disposition the default, none blocked. A child that cannot have them is
// not started (a start failure).
pid_t Spawn(TArguments& arguments) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  pid_t child = -1;
  if (posix_spawnattr_setsigdefault(&attributes, &all) != 0 ||
      posix_spawnattr_setsigmask(&attributes, &none) != 0 ||
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) != 0 ||
      posix_spawn(&child, arguments.Path, nullptr, &attributes, arguments.Argv, environ) != 0)
    child = -1;
  posix_spawnattr_destroy(&attributes);
  return child;
}

}  // namespace

void SetChildHandOver(TChildHandOver handOver) {
  HandOver = handOver;
}

void RunProgram(std::string_view program, std::string_view commandLine) {
  TArguments arguments;
  SplitArguments(program, commandLine, arguments);

  if (HandOver.Leave != nullptr) HandOver.Leave(HandOver.Context);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt;
  struct sigaction oldQuit;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  // The end signals wait until the child is known, so that they reach it.
  // Only this thread can take them: every other one blocks all signals
  // (StartQuietThread).
  sigset_t ends = EndSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &ends, &previous);
  pid_t child = Spawn(arguments);
  if (child > 0) SetWaitedChild(child);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (child > 0) WaitForChild(child, HandOver.Stopped, HandOver.Context);

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (HandOver.Reenter != nullptr) HandOver.Reenter(HandOver.Context);
}
