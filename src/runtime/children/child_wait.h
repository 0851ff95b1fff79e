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

/// True when a stop of the launcher (SIGTSTP) is the waited child's to
/// lead: the child runs in the launcher's own process group, where a stop
/// from the terminal (Ctrl+Z) reaches it too, and no stop of it is being
/// answered. Its stop, as WaitForChild sees it, then stops the launcher
/// after it, whatever time the child takes to stop (a curses game puts its
/// screen away first), so that what the child still writes comes before
/// what the launcher writes for the shell. Async-signal-safe.
bool WaitedChildTakesTheStop();
