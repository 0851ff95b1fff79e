#include "app/startup_checks.h"

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "runtime/ends/console.h"
#include "runtime/ends/ends.h"

void StartUpErrorReport(std::initializer_list<std::string_view> message) {
  Console::TextMode();
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  Console::WriteLine(message);
  Terminate(0);
}

void CheckStartUpFiles() {
  if (!ReadSettings(LauncherSettings)) StartUpErrorReport({"Config.ini Not found!"});
  // The message shows the whole name as read; the open uses its first 79 bytes.
  CatalogueFile.Assign(LauncherSettings.CatalogueName.View());
  if (CatalogueFile.Reset() != 0)
    StartUpErrorReport({"File ", LauncherSettings.CatalogueName.View(), " Not found!"});
}
