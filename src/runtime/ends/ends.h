#pragma once

#include <cstdint>
#include <string_view>

/// Registers a handler that runs at every end of the process, newest first.
/// Handlers must be safe to run from a signal handler (they only restore
/// terminal state with write and tcsetattr).
void AtExit(void (*handler)());

/// Runs the exit handlers once, with the end signals blocked. The first end
/// to begin runs them to the last; a later call on the same thread returns
/// at once, one on any other thread (or in a handler there) waits until the
/// first end has ended the process. From then on the end is under way: see
/// EndWritesDeadlineMs.
void RunExitHandlers();

/// The time (MonotonicMs) by which every terminal write still to come gives
/// up on a terminal that takes no output, so that the process ends whatever
/// the terminal does: 1 s after the exit handlers began, 0 before.
/// Async-signal-safe.
std::int64_t EndWritesDeadlineMs();

/// Ends the process with the status after running the exit handlers.
[[noreturn]] void Terminate(int status);

/// The fatal-error report: runs the exit handlers, writes
/// "Runtime error NNN at WHERE." and CR LF on the console (before the
/// console has a writer: the line on standard error), the default colours
/// back, and ends the process with the error number as its status.
[[noreturn]] void FatalError(int errorNumber, std::string_view where);

/// Error number of exhausted dynamic memory.
inline constexpr int ErrorOutOfMemory = 203;

/// Sets up the run-time; the program calls it first. A dynamic-memory
/// request that cannot be met then ends the process with the fatal-error
/// report for ErrorOutOfMemory.
void InstallRunTime();
