// Scans the catalogue that config.ini in the current directory names for a
// title that no line bears, as a launch does; runs nothing.
#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "launch/start_game.h"

int main() {
  if (!ReadSettings(LauncherSettings)) return 1;
  CatalogueFile.Assign(LauncherSettings.CatalogueName.View());
  if (CatalogueFile.Reset() != 0) return 1;
  SelectedTitle = "No Such Title Anywhere";
  StartGame();
  return 0;
}
