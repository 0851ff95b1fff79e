#include "ui/game_list_box.h"

#include "launch/start_game.h"

bool TGameListBox::Valid(std::uint16_t) {
  // An empty list has no entry at Focused to read.
  SelectedTitle = List != nullptr && Focused >= 0 && Focused < Range ? List->At(Focused) : "";
  return true;
}
