#pragma once

#include <ostream>

/// Reads config.ini and the catalogue from the current directory as a start
/// reads them, without the terminal, and writes one line for every problem
/// found, saying what to do about it: a file that cannot be opened, line
/// ends of LF alone, an ExecProgram that is no executable regular file,
/// command lines cut at 126 bytes, catalogue lines too short for a launch
/// name and a title. Then one line with the settings and the catalogue's
/// numbers of lines and distinct titles. A catalogue on standard input is
/// not read when standard input is a terminal. Returns 0 when nothing is
/// wrong, 1 otherwise.
int CheckSetup(std::ostream& out, bool standardInputIsTerminal);
