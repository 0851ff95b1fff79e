#pragma once

#include <string>

#include "runtime/files/text_file.h"
#include "runtime/strings/short_string.h"

/// The four values of config.ini.
struct TLauncherSettings {
  ShortString LaunchPrefix;
  ShortString ExecProgram;
  ShortString ExecArguments;
  ShortString CatalogueName;
};

/// The settings read at start-up, kept for the whole run.
extern TLauncherSettings LauncherSettings;

/// Opens config.ini from the current directory for reading: by its exact
/// name, else, when no file has that name, by the first name in byte order
/// that matches it but for case. 0, or the errno of the failed open; `name`
/// is the name opened or tried last.
int OpenSettingsFile(TTextFile& file, std::string& name);

/// Opens config.ini as OpenSettingsFile does, as a descriptor of its own
/// (OpenForReading): the descriptor, or minus the errno of the failed open.
int OpenSettingsDescriptor(std::string& name);

/// Reads the values from a config.ini opened at its start: lines 2, 5, 8
/// and 11, twelve lines read in order; a read error is fatal.
void ReadSettingsFrom(TTextReader& lines, TLauncherSettings& settings);

/// Reads config.ini from the current directory (by its exact name, else by
/// a case-insensitive match) into settings: lines 2, 5, 8 and 11 are the
/// values, twelve lines are read in order and nothing after them. False,
/// with settings untouched and no message, when the file cannot be opened;
/// a read error is fatal.
bool ReadSettings(TLauncherSettings& settings);
