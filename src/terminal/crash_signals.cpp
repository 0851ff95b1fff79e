#include "terminal/crash_signals.h"

#include <signal.h>

#include <cstddef>

#include "runtime/ends/ends.h"

namespace {

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Room for the hand-back's frames, also in a sanitizer build, and for the
// signal frame of any processor's register set.
constexpr std::size_t AlternateStackSize = 64 * 1024;
alignas(16) char AlternateStack[AlternateStackSize];

void OnCrash(int signalNumber) {
  // A crash on a thread that already runs an end returns here at once; one
  // on another thread waits until that end is done.
  RunExitHandlers();
  signal(signalNumber, SIG_DFL);
  sigset_t crash;
  sigemptyset(&crash);
  sigaddset(&crash, signalNumber);
  // The default action comes as soon as the signal is let through.
  raise(signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &crash, nullptr);
}

}  // namespace

void InstallCrashHandlers() {
  stack_t stack = {};
  stack.ss_sp = AlternateStack;
  stack.ss_size = AlternateStackSize;
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_handler = OnCrash;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (int signalNumber : CrashSignals) sigaction(signalNumber, &action, nullptr);
}
