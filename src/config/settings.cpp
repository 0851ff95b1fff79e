#include "config/settings.h"

#include <dirent.h>
#include <strings.h>

#include <cerrno>
#include <string>

#include "runtime/text_file.h"

TLauncherSettings LauncherSettings;

namespace {

constexpr const char* ConfigName = "config.ini";

// The first name in byte order that matches config.ini but for case.
std::string FindConfigIgnoringCase() {
  std::string found;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return found;
  while (const dirent* entry = ::readdir(directory)) {
    if (::strcasecmp(entry->d_name, ConfigName) == 0 && (found.empty() || found > entry->d_name))
      found = entry->d_name;
  }
  ::closedir(directory);
  return found;
}

}  // namespace

int OpenSettingsFile(TTextFile& file, std::string& name) {
  name = ConfigName;
  file.Assign(name);
  int error = file.Reset();
  if (error != ENOENT) return error;
  std::string found = FindConfigIgnoringCase();
  if (found.empty()) return error;
  name = found;
  file.Assign(name);
  return file.Reset();
}

void ReadSettingsFrom(TTextFile& file, TLauncherSettings& settings) {
  // Eight steps of one value line (even steps only) and one discarded line:
  // twelve reads in order, which land on lines 2, 5, 8 and 11.
  ShortString* values[] = {&settings.LaunchPrefix, &settings.ExecProgram, &settings.ExecArguments,
                           &settings.CatalogueName};
  ShortString discarded;
  for (int step = 1; step <= 8; ++step) {
    if (step % 2 == 0) file.ReadLn(*values[step / 2 - 1]);
    file.ReadLn(discarded);
  }
}

bool ReadSettings(TLauncherSettings& settings) {
  TTextFile file;
  std::string name;
  if (OpenSettingsFile(file, name) != 0) return false;
  ReadSettingsFrom(file, settings);
  return true;
}
