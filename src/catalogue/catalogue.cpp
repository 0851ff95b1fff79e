#include "catalogue/catalogue.h"

#include "catalogue/title_loader.h"
#include "config/settings.h"
#include "runtime/ends/ends.h"
#include "runtime/files/kept_stream.h"

TTextFile CatalogueFile(TTextFile::KeepStreams);
TStringCollection* GameTitles = nullptr;

void LoadTitles() {
  TLauncherSettings settings;
  if (!ReadSettings(settings)) Terminate(0);
  std::string name = TextFileName(settings.CatalogueName.View());
  // A stream is the same kept copy that start-up opened and that every
  // launch reads.
  TOpenedFile opened = OpenKeepingStreams(name.c_str());
  if (opened.Error != 0) FatalError(opened.Error, "LoadTitles");
  std::unique_ptr<TBytesAt> source = OpenedBytesAt(opened, name);
  // Built anew on every call; the program calls it once.
  delete GameTitles;
  GameTitles = new TStringCollection;
  LoadCatalogueTitles(std::move(source), MachinePlan(), FirstPageLength, *GameTitles, "LoadTitles");
}
