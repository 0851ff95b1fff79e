#pragma once

#include <string_view>

#include "config/settings.h"
#include "runtime/strings/short_string.h"

/// The title captured from the list when it was last validated; empty
/// before that.
extern ShortString SelectedTitle;

/// The command line of a catalogue line: ExecArguments + " " + LaunchPrefix
/// + the line's launch name, cut at 255.
ShortString CommandLineFor(const TLauncherSettings& settings, std::string_view line);

/// Runs ExecProgram once for every catalogue line, in file order, whose
/// title equals SelectedTitle, with the command line ExecArguments + " " +
/// LaunchPrefix + the line's launch name (cut at 255), and echoes program
/// and command line on the console after each run. Reopens CatalogueFile
/// and reads it to its end; a failed reopen or read is fatal.
void StartGame();
