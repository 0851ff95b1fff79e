#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

/// The environment of a program under test: the test's own, TERM set to
/// `term`, then the "NAME=value" entries of `extra` added or replacing.
std::vector<std::string> ProgramEnvironment(std::string_view term,
                                            const std::vector<std::string>& extra);

/// Starts argv (argv[0] a path, no PATH search) with environment `env` in
/// `workDir` (empty: the test's own), in a session of its own whose
/// controlling terminal, standard input, output and error are `terminal`.
/// Interrupt and quit signals are back to their defaults. Throws when fork
/// fails; the child ends with 126 when it cannot take the terminal or the
/// directory, 127 when the program cannot be run.
pid_t StartOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& workDir, int terminal);
