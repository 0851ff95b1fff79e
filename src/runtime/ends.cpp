#include "runtime/ends.h"

#include <unistd.h>

#include <atomic>
#include <new>

#include "runtime/console.h"

namespace {

constexpr int MaxExitHandlers = 16;
void (*ExitHandlers[MaxExitHandlers])() = {};
int ExitHandlerCount = 0;
std::atomic_flag ExitHandlersRun = ATOMIC_FLAG_INIT;

// The number of the fatal error being reported, 0 while there is none: a
// console that fails during the report ends the process without recursing.
std::atomic<int> ReportedError{0};

void WriteErrorNumber(int number) {
  char digits[12];
  int count = 0;
  unsigned value = static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < 3);
  char text[12];
  for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
  Console::Write(std::string_view(text, count));
}

void OutOfMemory() { FatalError(ErrorOutOfMemory, "New"); }

}  // namespace

void AtExit(void (*handler)()) {
  if (ExitHandlerCount == MaxExitHandlers) FatalError(ErrorOutOfMemory, "AtExit");
  ExitHandlers[ExitHandlerCount++] = handler;
}

void RunExitHandlers() {
  if (ExitHandlersRun.test_and_set()) return;
  for (int i = ExitHandlerCount - 1; i >= 0; --i) ExitHandlers[i]();
}

void Terminate(int status) {
  RunExitHandlers();
  _exit(status);
}

void FatalError(int errorNumber, std::string_view where) {
  int expected = 0;
  if (!ReportedError.compare_exchange_strong(expected, errorNumber)) _exit(expected);
  RunExitHandlers();
  Console::Write("Runtime error ");
  WriteErrorNumber(errorNumber);
  Console::Write(" at ");
  Console::Write(where);
  Console::Write(".");
  Console::WriteLn();
  _exit(errorNumber);
}

void InstallRunTime() { std::set_new_handler(OutOfMemory); }
