#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

/// What the terminal layer does around a child program: give the terminal
/// back before it starts, take it again after it has ended, and answer a
/// stop of the child by a signal (nullptr: the child is continued at
/// once). All get `Context`.
struct TChildHandOver {
  void (*Leave)(void* context) = nullptr;
  void (*Reenter)(void* context) = nullptr;
  void (*Stopped)(void* context, pid_t child, int stopSignal) = nullptr;
  void* Context = nullptr;
};

void SetChildHandOver(TChildHandOver handOver);

/// The bytes of a command line that a child program gets.
inline constexpr std::size_t MaxCommandTailLength = 126;

/// Runs a program and waits for it: no shell, no PATH search. The path and
/// argv[0] are the first 79 bytes of `program`; argv[1..] are the words
/// (split at blanks and tabs) of the first 126 bytes of `commandLine`.
/// A start failure and the exit status change nothing. The wait goes on
/// through stops of the child (see TChildHandOver::Stopped), and an end
/// signal meanwhile can end the child (EndWaitedChild).
void RunProgram(std::string_view program, std::string_view commandLine);
