#pragma once

#include "views/group.h"

/// The desktop's pattern: byte 176 all over.
class TBackground : public TView {
 public:
  explicit TBackground(const TRect& bounds);

  void Draw() override;
  TPalette GetPalette() const override;
};

/// The area between the menu bar and the status line where the windows
/// live, with a TBackground at the back. Both grow with the screen; the
/// windows keep their size and place.
class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);

  TBackground* Background;
};
