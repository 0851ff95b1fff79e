/*
 * Shows one menu as a framed box and runs its own event loop, returning the chosen command, or 0
 * when the menu is left without one. BoxBounds sizes the box from its entries, and ItemRect and
 * Draw rely on the same layout of one row per entry from row 1. Hover and Move change Current,
 * which Draw highlights and Enter picks.
 */
#include <algorithm>

#include "terminal/key_codes.h"
#include "views/box_lines.h"
#include "views/menu_view.h"

namespace {

TRect BoxBounds(TPoint origin, const TRect& limits, const TMenu* menu) {
  int width = 10, height = 2;
  for (const TMenuItem* item = menu->Items; item; item = item->Next, ++height) {
    // Three cells on each side, plus a gap of two before a key text: a name of 4 and a key text of
    // 6 need 4 + 6 + 6 + 2 = 18.
    int length = CStrLen(item->Name) + 6;
    if (!item->Param.empty()) length += CStrLen(item->Param) + 2;
    width = std::max(width, length);
  }
  // With limits 0 to 80, a box 20 wide at 70 moves to 60. The left limit is applied last, so a box
  // that is too wide overruns at the right.
  int x = std::max(std::min(origin.X, limits.B.X - width), limits.A.X);
  return {x, origin.Y, x + width, origin.Y + height};
}
}  // namespace

TMenuBox::TMenuBox(TPoint origin, const TRect& limits, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoxBounds(origin, limits, menu), menu, parentMenu) {
  State |= sfShadow;
}

TRect TMenuBox::ItemRect(const TMenuItem* item) const {
  int y = 1;
  for (const TMenuItem* entry = Menu->Items; entry && entry != item; entry = entry->Next) ++y;
  return {1, y, Size.X - 1, y + 1};
}

void TMenuBox::Draw() {
  std::uint8_t frame = MapColor(1);
  TDrawBuffer line(Size.X);
  line.MoveEdge(SingleLines.TopLeft, SingleLines.Horizontal, SingleLines.TopRight, frame);
  WriteLine(0, 0, Size.X, 1, line);
  int y = 1;
  for (const TMenuItem* item = Menu->Items; item; item = item->Next, ++y) {
    std::uint16_t colors = MenuEntryColors(*this, item == Current, item->Disabled);
    line.MoveChar(0, SingleLines.Vertical, frame, 1);
    line.MoveChar(1, ' ', static_cast<std::uint8_t>(colors), Size.X - 2);
    line.MoveCStr(3, item->Name, colors);
    line.MoveStr(Size.X - 3 - CStrLen(item->Param), item->Param, static_cast<std::uint8_t>(colors));
    line.MoveChar(Size.X - 1, SingleLines.Vertical, frame, 1);
    WriteLine(0, y, Size.X, 1, line);
  }
  line.MoveEdge(SingleLines.BottomLeft, SingleLines.Horizontal, SingleLines.BottomRight, frame);
  WriteLine(0, Size.Y - 1, Size.X, 1, line);
}

TPoint TMenuBox::CursorAt() const {
  return Current ? ItemRect(Current).A : TPoint{1, 1};
}

std::uint16_t TMenuBox::Chosen(const TMenuItem* item) {
  // Execute takes 0 as nothing chosen and keeps the menu open.
  return item && !item->Disabled && !item->SubMenu ? item->Command : 0;
}

void TMenuBox::Hover(TPoint global) {
  TMenuItem* item = ItemAt(global);
  if (item && item != Current) {
    Current = item;
    DrawView();
  }
}

void TMenuBox::Move(std::uint16_t keyCode) {
  TMenuItem* last = Menu->Items;
  while (last && last->Next) last = last->Next;
  TMenuItem* item = Current;
  if (keyCode == kbHome) item = Menu->Items;
  if (keyCode == kbEnd) item = last;
  // Starts at the first entry again after the last one, or when there is no current entry.
  if (keyCode == kbDown) item = item && item->Next ? item->Next : Menu->Items;
  if (keyCode == kbUp) {
    TMenuItem* before = last;  // the first entry wraps to the last
    // With no current entry this finds the last one, whose Next is null too.
    for (TMenuItem* entry = Menu->Items; entry; entry = entry->Next)
      if (entry->Next == item) before = entry;
    item = before;
  }
  if (item != Current) {
    Current = item;
    DrawView();
  }
}

std::uint16_t TMenuBox::Execute() {
  Current = Menu->Default;
  DrawView();
  for (;;) {
    TEvent event;
    GetEvent(event);
    switch (event.What) {
      case evMouseDown:
        // A press only highlights; the command is taken on release.
        if (MouseInView(event.Where))
          Hover(event.Where);
        else if (!ParentMenu || !ParentMenu->ContainsMouse(event.Where))
          return 0;  // a press elsewhere closes the menu and is dropped
        break;
      case evMouseMove:
        if (MouseInView(event.Where)) Hover(event.Where);
        break;
      case evMouseUp:
        // A release outside the box or on an entry that cannot be chosen is ignored, so letting go
        // after opening the menu does not close it.
        if (std::uint16_t command = MouseInView(event.Where) ? Chosen(ItemAt(event.Where)) : 0)
          return command;
        break;
      case evKeyDown:
        if (event.KeyCode == kbEsc) return 0;
        if (event.KeyCode == kbUp || event.KeyCode == kbDown || event.KeyCode == kbHome ||
            event.KeyCode == kbEnd)
          Move(event.KeyCode);
        else if (std::uint16_t command = Chosen(
                     event.KeyCode == kbEnter ? Current : FindShortcut(CharCode(event.KeyCode))))
          return command;
        break;
      case evCommand:
        // cmMenu is dropped and the box stays open.
        if (event.Command != cmMenu) {
          PutEvent(event);  // handled once the menu has closed
          return 0;
        }
        break;
    }
  }
}
