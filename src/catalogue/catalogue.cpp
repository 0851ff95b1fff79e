#include "catalogue/catalogue.h"

#include "config/settings.h"
#include "runtime/ends.h"

TTextFile CatalogueFile;
TStringCollection* GameTitles = nullptr;

void LoadTitles() {
  TLauncherSettings settings;
  if (!ReadSettings(settings)) Terminate(0);
  TTextFile catalogue;
  catalogue.Assign(settings.CatalogueName.View());
  if (int error = catalogue.Reset()) FatalError(error, "LoadTitles");
  // Built anew on every call; the program calls it once.
  delete GameTitles;
  GameTitles = new TStringCollection;
  ShortString line;
  while (!catalogue.Eof()) {
    catalogue.ReadLn(line);
    std::string_view title = LineTitle(line.View());
    if (!title.empty()) GameTitles->Insert(title);
  }
}
