#include "runtime/ends/ends.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <new>

#include "runtime/children/child_wait.h"
#include "runtime/ends/console.h"
#include "runtime/ends/monotonic_time.h"

namespace {

constexpr int MaxExitHandlers = 16;
void (*ExitHandlers[MaxExitHandlers])() = {};
int ExitHandlerCount = 0;
// The thread whose end runs the exit handlers, 0 before any end began.
std::atomic<long> EndingThread{0};

constexpr std::int64_t EndWritesMs = 1000;
std::atomic<std::int64_t> EndWritesDeadline{0};

// The number of the fatal error being reported, 0 while there is none: a
// console that fails during the report ends the process without recursing.
std::atomic<int> ReportedError{0};

long ThisThread() {
  return syscall(SYS_gettid);
}

// Any end but the first waits here until the first has ended the process.
[[noreturn]] void WaitForTheFirstEnd() {
  for (;;) pause();
}

// True for the first end; false for an end that began on the thread that
// runs the first (from inside it); any other end waits for the first. The
// end signals are blocked from here on, so none cuts the first short.
bool BeginEnd() {
  sigset_t ends = EndSignals();
  pthread_sigmask(SIG_BLOCK, &ends, nullptr);
  long expected = 0;
  if (EndingThread.compare_exchange_strong(expected, ThisThread())) return true;
  if (expected == ThisThread()) return false;
  WaitForTheFirstEnd();
}

// The decimal digits of `value`.
constexpr std::size_t DigitsOf(unsigned value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// "Runtime error NNN at WHERE." and CR LF in one console write; allocates nothing, as
// the report of exhausted memory comes through here.
void WriteReport(int number, std::string_view where) {
  static constexpr std::string_view Start = "Runtime error ";
  static constexpr std::string_view At = " at ";
  static constexpr std::size_t MaxDigits = 10;
  static_assert(DigitsOf(std::numeric_limits<unsigned>::max()) <= MaxDigits);
  static constexpr std::size_t MaxWhere = 200;
  // The longest report: the most digits, the longest location, the full
  // stop and the line end of the standard-error form.
  char line[Start.size() + MaxDigits + At.size() + MaxWhere + 2];
  std::size_t length = Start.copy(line, Start.size());
  char digits[MaxDigits];
  std::size_t count = 0;
  unsigned value = static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < 3);
  while (count != 0) line[length++] = digits[--count];
  length += At.copy(line + length, At.size());
  length += where.copy(line + length, MaxWhere);
  line[length++] = '.';
  // Before the terminal is set up the console goes nowhere: standard error
  // has the report then.
  if (!Console::HasSink()) {
    line[length++] = '\n';
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line, length);
    return;
  }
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
  if (!BeginEnd()) return;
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
  // A second error on the thread that reports the first (its console
  // failing) ends the process with the first number; one on another thread
  // waits in RunExitHandlers for the first report to end.
  if (!ReportedError.compare_exchange_strong(expected, errorNumber) &&
      EndingThread.load() == ThisThread())
    _exit(expected);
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
