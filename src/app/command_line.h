#pragma once

#include <optional>

/// Answers --help, --version or --check when it is the only argument, on
/// standard output and without the terminal: the exit status (1 as well
/// when the answer cannot be written). Any other command line is ignored:
/// nothing, and the launcher starts.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
