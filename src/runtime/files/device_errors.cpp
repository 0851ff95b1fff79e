/*
 * Sorts failed opens and reads into retry or give up, with one process-wide handler deciding for
 * device errors.
 */
#include "runtime/files/device_errors.h"

#include <cerrno>

namespace {
TCriticalErrorHandler CriticalErrorHandler = nullptr;
}

void SetCriticalErrorHandler(TCriticalErrorHandler handler) {
  CriticalErrorHandler = handler;
}

bool IsCriticalDeviceError(int errorNumber) {
  return errorNumber == EIO || errorNumber == ENXIO || errorNumber == ENOMEDIUM ||
         errorNumber == ETIMEDOUT;
}

bool RetryAfterDeviceError(int errorNumber) {
  return CriticalErrorHandler != nullptr && CriticalErrorHandler(errorNumber);
}

bool RetryAfterError(int errorNumber) {
  // EINTR retries without asking the handler; ENOENT fails both tests, so the handler is never
  // called for it.
  return errorNumber == EINTR ||
         (IsCriticalDeviceError(errorNumber) && RetryAfterDeviceError(errorNumber));
}
