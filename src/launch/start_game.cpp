/*
 * Turns the selected title into program runs, reading the catalogue from its start and launching
 * at each matching line before the next is read.
 */
#include "launch/start_game.h"

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "runtime/children/child_program.h"
#include "runtime/ends/console.h"
#include "runtime/ends/ends.h"

ShortString SelectedTitle;

namespace {
// The catalogue line being looked at: static, so a launch allocates nothing.
ShortString Line;
}  // namespace

ShortString CommandLineFor(const TLauncherSettings& settings, std::string_view line) {
  // The space stays even when ExecArguments is empty; nothing parts prefix and name: "-c", "run "
  // and "X" give "-c run X".
  return settings.ExecArguments + " " + settings.LaunchPrefix + LineLaunchName(line);
}

void StartGame() {
  if (int error = CatalogueFile.Reset()) FatalError(error, "StartGame");
  const TLauncherSettings& settings = LauncherSettings;
  while (!CatalogueFile.Eof()) {
    CatalogueFile.ReadLn(Line);
    if (LineTitle(Line.View()) != SelectedTitle.View()) continue;
    ShortString commandLine = CommandLineFor(settings, Line.View());
    RunProgram(settings.ExecProgram.View(), commandLine.View());
    Console::WriteLine({settings.ExecProgram.View(), commandLine.View()});
  }
}
