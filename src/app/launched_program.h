#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// How ExecProgram finds the program a launch runs, when it runs its first
/// argument as one: env (looked up in PATH) or a shell given -c (the first
/// word of its command, looked up in PATH).
enum class TProgramRunner { None, Env, Shell };

/// The runner that `execProgram` is, by its file name.
TProgramRunner RunnerOf(std::string_view execProgram);

/// The words a program gets from a command line: its first 126 bytes split
/// at blanks and tabs.
std::vector<std::string_view> CommandWords(std::string_view commandLine);

/// What a runner would run for these arguments: the program's name and the
/// PATH it is looked up in (`path`, the runner's own, unless env's
/// arguments set or clear it). Nothing when no program is run, or when which
/// one cannot be known without running something (an option of env not
/// known here, a shell command with quotes, expansions or a builtin first).
struct TLaunchedProgram {
  std::string Name;
  std::string Path;
};
std::optional<TLaunchedProgram> LaunchedProgram(TProgramRunner runner,
                                                const std::vector<std::string_view>& words,
                                                std::string_view path);

/// True when `name` is an executable regular file, as execvp finds it: a
/// name with a slash as it is, else in the directories of `path` in turn
/// (an empty one is the current directory). Nothing is run.
bool ProgramFound(std::string_view name, std::string_view path);

/// The PATH of the standard utilities, which execvp searches when PATH is
/// not set.
std::string DefaultPath();
