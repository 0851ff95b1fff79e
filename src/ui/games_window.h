#pragma once

#include "views/window.h"

/// The "GAMES" dialog. Its close icon validates the lists like the end of
/// the event loop does (so SelectedTitle takes the focused title), but the
/// window stays: the browse loop keeps using it and its lists.
class TGamesWindow : public TDialog {
 public:
  TGamesWindow();

  void Close() override;
};
