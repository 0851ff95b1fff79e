#pragma once

#include <signal.h>
#include <sys/types.h>

/// The signals that end the launcher and are passed on to a waited child:
/// SIGTERM and SIGHUP.
sigset_t EndSignals();

/// Makes `child` the program that EndWaitedChild ends. Call it right after
/// the child has started, with EndSignals blocked since before the start,
/// so that no end signal finds the child unknown.
void SetWaitedChild(pid_t child);

/// Waits until `child` has ended, as a shell waits for a job in the
/// foreground: each stop of the child is passed to `stopped` with
/// `context` and the signal that stopped it, which decides when to continue
/// it (nullptr: continued at once), and the wait goes on. The wait itself
/// blocks. The child stops being the waited one before it is reaped.
void WaitForChild(pid_t child, void (*stopped)(void* context, pid_t child, int stopSignal),
                  void* context);

/// Continues a stopped child: the whole process group when the child leads
/// one of its own (the programs of a job stop and go on together), else the
/// child alone. Async-signal-safe.
void ContinueChild(pid_t child);

/// What EndWaitedChild returns when no child is waited for.
inline constexpr int NoChild = -1;

/// Passes `signalNumber` to the waited child, if there is one, allows it 2 s
/// to end, then kills it; reaps it in any case. When the child leads a
/// process group of its own, the signals go to the whole group, and the
/// grace lasts until every process of it has ended. Returns the child's wait
/// status, or NoChild. Async-signal-safe.
int EndWaitedChild(int signalNumber);

/// Waits up to 250 ms for the waited child, if there is one, to stop or end,
/// and leaves that change for WaitForChild: a stop that reached the whole
/// job (Ctrl+Z) reaches the child and the launcher together, and what the
/// child still writes before it stops must come before what the launcher
/// writes for the shell. Async-signal-safe.
void AwaitWaitedChildStop();
