#pragma once

#include "views/list_box.h"

/// A list of the game titles whose validation captures the focused title.
class TGameListBox : public TListBox {
 public:
  using TListBox::TListBox;

  /// Copies the whole title at Focused into SelectedTitle and agrees,
  /// whatever the command. With no titles it stores an empty title.
  bool Valid(std::uint16_t command) override;
};
