#include "runtime/ends.h"

#include <unistd.h>

#include <atomic>
#include <new>

#include "runtime/console.h"
#include "runtime/monotonic_time.h"

namespace {

constexpr int MaxExitHandlers = 16;
void (*ExitHandlers[MaxExitHandlers])() = {};
int ExitHandlerCount = 0;
std::atomic_flag ExitHandlersRun = ATOMIC_FLAG_INIT;

constexpr std::int64_t EndWritesMs = 1000;
std::atomic<std::int64_t> EndWritesDeadline{0};

// The number of the fatal error being reported, 0 while there is none: a
// console that fails during the report ends the process without recursing.
std::atomic<int> ReportedError{0};

// "Runtime error NNN at WHERE." and CR LF in one console write; allocates nothing, as
// the report of exhausted memory comes through here.
void WriteReport(int number, std::string_view where) {
  static constexpr std::string_view Start = "Runtime error ";
  static constexpr std::string_view At = " at ";
  char line[Start.size() + 10 + At.size() + 200 + 1];
  std::size_t length = Start.copy(line, Start.size());
  char digits[10];
  std::size_t count = 0;
  unsigned value = static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < 3);
  while (count != 0) line[length++] = digits[--count];
  length += At.copy(line + length, At.size());
  length += where.copy(line + length, 200);
  line[length++] = '.';
  Console::WriteLine({std::string_view(line, length)});
}

void OutOfMemory() {
  FatalError(ErrorOutOfMemory, "New");
}

}  // namespace

// LeakSanitizer's check, linked in only by sanitizer builds (null
// otherwise): _exit skips the check it runs when a process exits.
extern "C" int __lsan_do_recoverable_leak_check()  // NOLINT(bugprone-reserved-identifier)
    __attribute__((weak));

void AtExit(void (*handler)()) {
  if (ExitHandlerCount == MaxExitHandlers) FatalError(ErrorOutOfMemory, "AtExit");
  ExitHandlers[ExitHandlerCount++] = handler;
}

void RunExitHandlers() {
  if (ExitHandlersRun.test_and_set()) return;
  EndWritesDeadline = MonotonicMs() + EndWritesMs;
  for (int i = ExitHandlerCount - 1; i >= 0; --i) ExitHandlers[i]();
}

std::int64_t EndWritesDeadlineMs() {
  return EndWritesDeadline;
}

void Terminate(int status) {
  RunExitHandlers();
  if (__lsan_do_recoverable_leak_check != nullptr) __lsan_do_recoverable_leak_check();
  _exit(status);
}

void FatalError(int errorNumber, std::string_view where) {
  int expected = 0;
  if (!ReportedError.compare_exchange_strong(expected, errorNumber)) _exit(expected);
  // The exit handlers give the terminal back first: the line goes below the
  // picture, and the shell after it gets the default colours.
  RunExitHandlers();
  WriteReport(errorNumber, where);
  Console::DefaultColours();
  _exit(errorNumber);
}

void InstallRunTime() {
  std::set_new_handler(OutOfMemory);
}
