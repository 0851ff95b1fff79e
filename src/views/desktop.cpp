/*
 * Builds the desktop as a group whose first view is the patterned background; windows inserted
 * later link in front of it, which keeps it behind them.
 */
#include "views/desktop.h"

TBackground::TBackground(const TRect& bounds) : TView(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
}

TPalette TBackground::GetPalette() const {
  return "\x01";
}

void TBackground::Draw() {
  TDrawBuffer line(Size.X);
  line.MoveChar(0, 176, MapColor(1), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, line);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  Options |= ofSelectable;
  GrowMode = gfGrowHiX | gfGrowHiY;
  Background = new TBackground(GetExtent());
  Insert(Background);
}
