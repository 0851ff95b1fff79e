/*
 * Keeps one callback in an atomic, so threads may call it during replacement.
 */
#include "runtime/threads/main_thread_wake.h"

#include <atomic>

namespace {

std::atomic<TMainThreadWake> Wake{nullptr};

}  // namespace

void SetMainThreadWake(TMainThreadWake wake) {
  Wake = wake;
}

void WakeMainThread() {
  if (TMainThreadWake wake = Wake.load()) wake();
}
