/*
 * Keeps a value within a range and shows it as an indicator between two arrows. Both setters go
 * through SetParams, which stores, redraws and then notifies the owner.
 */
#include "views/scroll_bar.h"

#include <algorithm>

#include "views/group.h"

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {}

TPalette TScrollBar::GetPalette() const {
  return "\x04\x05";
}

void TScrollBar::SetParams(int value, int minVal, int maxVal, int pgStep, int arStep) {
  // A maximum below the minimum is raised to it, so the clamp has a valid range: 0 to -1 becomes 0
  // to 0.
  maxVal = std::max(maxVal, minVal);
  value = std::clamp(value, minVal, maxVal);
  bool moved = value != Value;
  bool changed = moved || minVal != MinVal || maxVal != MaxVal;
  Value = value, MinVal = minVal, MaxVal = maxVal, PgStep = pgStep, ArStep = arStep;
  if (changed) DrawView();
  // Sent last, so a receiver reads the new Value. Setting the same value again from a handler
  // broadcasts nothing, which stops a loop.
  if (moved) Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::SetValue(int value) {
  SetParams(value, MinVal, MaxVal, PgStep, ArStep);
}

void TScrollBar::SetRange(int minVal, int maxVal) {
  SetParams(Value, minVal, maxVal, PgStep, ArStep);
}

void TScrollBar::Draw() {
  bool vertical = Size.X == 1;
  int length = vertical ? Size.Y : Size.X;
  if (length <= 0) return;
  // Arrows at both ends, the page area between with the indicator in it.
  std::uint8_t before = vertical ? 30 : 17, after = vertical ? 31 : 16;
  std::uint8_t page = MapColor(1), arrows = MapColor(2);
  TDrawBuffer cells(length);
  cells.MoveChar(0, 177, page, length);
  cells.MoveChar(0, before, arrows, 1);
  cells.MoveChar(length - 1, after, arrows, 1);
  if (length > 2) {
    int span = MaxVal - MinVal;
    // The indicator moves over cells 1 to length - 2. With length 10, range 0 to 100 and value 50
    // it is 1 + 50 * 7 / 100 = 4; the maximum gives 8. An empty range stays at 1, avoiding a
    // division by zero.
    int pos =
        span > 0
            ? 1 + static_cast<int>(static_cast<long long>(Value - MinVal) * (length - 3) / span)
            : 1;
    cells.MoveChar(pos, 254, arrows, 1);
  }
  if (vertical)
    for (int y = 0; y < length; ++y) WriteBuf(0, y, 1, 1, cells.Data() + y);
  else
    WriteLine(0, 0, length, Size.Y, cells);
}
