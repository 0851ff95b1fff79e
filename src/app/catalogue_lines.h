#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/launched_program.h"
#include "config/settings.h"
#include "runtime/files/bytes_at.h"

/// What the lines of a catalogue show, gathered in one reading: line
/// numbers from 1.
struct TCatalogueLines {
  long Count = 0;
  std::set<std::string> Titles;
  std::vector<long> Short;           // no title
  std::vector<long> LongCommands;    // a command line past 126 bytes
  std::vector<long> Unpadded;        // a launch name not padded to 11 columns
  std::string UnpaddedExample;       // what the first of those lists and runs, escaped
  std::vector<std::string> Unfound;  // launch names whose program is not found, once each
};

/// Reads every line of a catalogue by the line rules, as a start and the
/// launches read them. A launch name holding a tab, or a blank before more
/// of it, is unpadded. When ExecProgram is a `runner` (not None), the
/// program it would run for every line with a title is looked up in this
/// process's PATH, each once; nothing is run.
TCatalogueLines ReadCatalogueLines(TBytesAt& bytes, const TLauncherSettings& settings,
                                   TProgramRunner runner);
