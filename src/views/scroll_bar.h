#pragma once

#include "views/view.h"

/// A value between a minimum and a maximum with page and arrow steps.
/// Vertical when one column wide, else horizontal. A change of value is
/// broadcast to the owner as cmScrollBarChanged with the bar as InfoPtr.
class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  int Value = 0;
  int MinVal = 0;
  int MaxVal = 0;
  int PgStep = 1;
  int ArStep = 1;

  /// Sets everything at once; the value is clamped to the range.
  void SetParams(int value, int minVal, int maxVal, int pgStep, int arStep);
  void SetValue(int value);
  void SetRange(int minVal, int maxVal);

  void Draw() override;
  TPalette GetPalette() const override;
};
