#pragma once

#include <sys/types.h>

/// The answer to a stop of a child program, as a program that runs a child
/// in a job-control shell gives it. A child that stopped on terminal access
/// (SIGTTIN, SIGTTOU) from a process group of its own outside the
/// foreground gets the terminal's foreground, as a shell's fg gives it, and
/// is continued; continuing it without would only stop it again. Any other
/// stop stops the launcher too, through its own SIGTSTP path (the terminal
/// given back as at a suspend), and once continued gives the terminal's
/// foreground back to the child's process group if that group had it, then
/// continues the child. When nothing can resume the launcher, the child is
/// continued at once. The context is unused (the child hand-over's
/// signature).
void StopWithChild(void* context, pid_t child, int stopSignal);
