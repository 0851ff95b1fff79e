#include "terminal/crash_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "runtime/ends/ends.h"
#include "runtime/threads/workers.h"

namespace {

void SayHandedBack() {
  constexpr char said[] = "handed back\n";
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, said, sizeof said - 1);
}

// A fault in a load's thread, which blocks every other signal, gives the
// terminal back as one on the main thread does, then ends the process by it.
TEST(CrashSignalsDeathTest, AFaultOnAQuietThreadRunsTheExitHandlersThenEndsByIt) {
  EXPECT_EXIT(
      {
        InstallCrashHandlers();
        AtExit(SayHandedBack);
        StartQuietThread([] {
          void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
          *static_cast<volatile int*>(page) = 1;
        }).join();
      },
      testing::KilledBySignal(SIGSEGV), "handed back");
}

}  // namespace
