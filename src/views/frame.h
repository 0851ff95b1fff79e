#pragma once

#include "views/view.h"

/// The border of a window (its owner, always a TWindow) with the title and
/// close icon. Double lines when the window is active, single lines when it
/// is passive or being dragged.
/// A press on the close icon posts cmClose; a press elsewhere on the top
/// border drags a movable window.
class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;

 private:
  void TrackCloseIcon(TEvent& event);
};
