#include "config/settings.h"

#include <dirent.h>
#include <strings.h>

#include <cerrno>
#include <string>

#include "runtime/files/text_file.h"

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

// Opens config.ini by its exact name, else by the first match but for
// case; `open` takes a name and gives 0 or an errno.
template <class TOpen>
int OpenByConfigName(std::string& name, TOpen open) {
  name = ConfigName;
  int error = open(name);
  if (error != ENOENT) return error;
  std::string found = FindConfigIgnoringCase();
  if (found.empty()) return error;
  name = found;
  return open(name);
}

}  // namespace

int OpenSettingsFile(TTextFile& file, std::string& name) {
  return OpenByConfigName(name, [&file](const std::string& tried) {
    file.Assign(tried);
    return file.Reset();
  });
}

int OpenSettingsDescriptor(std::string& name) {
  int fd = -1;
  OpenByConfigName(name, [&fd](const std::string& tried) {
    fd = OpenForReading(tried.c_str());
    return fd < 0 ? -fd : 0;
  });
  return fd;
}

void ReadSettingsFrom(TTextReader& lines, TLauncherSettings& settings) {
  // Eight steps of one value line (even steps only) and one discarded line:
  // twelve reads in order, which land on lines 2, 5, 8 and 11.
  ShortString* values[] = {&settings.LaunchPrefix, &settings.ExecProgram, &settings.ExecArguments,
                           &settings.CatalogueName};
  ShortString discarded;
  for (int step = 1; step <= 8; ++step) {
    if (step % 2 == 0) lines.ReadLn(*values[step / 2 - 1]);
    lines.ReadLn(discarded);
  }
}

bool ReadSettings(TLauncherSettings& settings) {
  TTextFile file;
  std::string name;
  if (OpenSettingsFile(file, name) != 0) return false;
  ReadSettingsFrom(file.Lines(), settings);
  return true;
}
