#include "catalogue/catalogue.h"

#include "catalogue/title_loader.h"
#include "config/settings.h"
#include "runtime/ends.h"

TTextFile CatalogueFile;
TStringCollection* GameTitles = nullptr;

void LoadTitles() {
  TLauncherSettings settings;
  if (!ReadSettings(settings)) Terminate(0);
  std::string name = TextFileName(settings.CatalogueName.View());
  std::unique_ptr<TBytesAt> source;
  if (name.empty()) {
    source = std::make_unique<TStandardInputBytesAt>();
  } else {
    int fd = OpenForReading(name.c_str());
    if (fd < 0) FatalError(-fd, "LoadTitles");
    source = std::make_unique<TFileBytesAt>(fd);
  }
  // Built anew on every call; the program calls it once.
  delete GameTitles;
  GameTitles = new TStringCollection;
  LoadCatalogueTitles(std::move(source), MachinePlan(), FirstPageLength, *GameTitles, "LoadTitles");
}
