#pragma once

/// Asked when an open or a read fails with a critical device error (EIO,
/// ENXIO, ENOMEDIUM, ETIMEDOUT); answers true to retry, false to let the
/// operation fail. Without a handler the operation fails at once.
using TCriticalErrorHandler = bool (*)(int errorNumber);

void SetCriticalErrorHandler(TCriticalErrorHandler handler);

/// True when errorNumber is one of the critical device errors.
bool IsCriticalDeviceError(int errorNumber);

/// Asks the handler, if any; false when there is none.
bool RetryAfterDeviceError(int errorNumber);

/// True when a failed open or read is to be tried again: an interrupted call,
/// or a critical device error that the handler asks to retry.
bool RetryAfterError(int errorNumber);
