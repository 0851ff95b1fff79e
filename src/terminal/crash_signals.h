#pragma once

/// Makes a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) give the
/// terminal back as every end does (the exit handlers), then end the process
/// by the signal's default action, so that the exit status and any core
/// dump are the system's. The handlers run on an alternate signal stack of
/// the calling thread, so a stack overflow there is covered too; every other
/// signal waits meanwhile. Call it on the main thread; again is harmless.
void InstallCrashHandlers();
