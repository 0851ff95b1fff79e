#pragma once

#include <ostream>

/// Reads config.ini and the catalogue from the current directory as a start
/// reads them, each once through the descriptor it opened and without the
/// terminal, and writes one line for every problem found, saying what to do
/// about it: a file that cannot be opened or read, one that never ends
/// (ReadChecked), line ends of LF alone, an ExecProgram that is no
/// executable regular file, command lines cut at 126 bytes, catalogue lines
/// too short for a launch name and a title, launch names not padded to 11
/// columns, and the launch names whose program env or a shell with -c in
/// ExecProgram would not find. Then one line with the settings and the
/// catalogue's numbers of lines and distinct titles. Every name, value and
/// folder is written escaped (Quoted), and the commands to paste name files
/// as shell words (ShellWord). A catalogue on standard input is not read
/// when standard input is a terminal. Returns 0 when nothing is wrong, 1
/// otherwise.
int CheckSetup(std::ostream& out, bool standardInputIsTerminal);
