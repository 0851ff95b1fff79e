#pragma once

#include <optional>
#include <ostream>

/// Answers --help, --version or --check when it is the only argument, on
/// `out` and without the terminal: the exit status. Any other command line
/// is ignored: nothing, and the launcher starts.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out);
