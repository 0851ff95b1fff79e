/*
 * Runs the menu bar, from the event that picks an entry to the posting of its command. HandleEvent
 * finds the entry and Open makes it Current, then has the owner run the bar modally; Execute in
 * turn runs a TMenuBox for a submenu and passes its result back. Keys bound to entries skip all
 * this and post their command directly.
 */
#include <memory>

#include "views/group.h"
#include "views/menu_view.h"

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
  Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() {
  delete Menu;
}

TRect TMenuBar::ItemRect(const TMenuItem* item) const {
  int x = 1;
  for (const TMenuItem* entry = Menu ? Menu->Items : nullptr; entry; entry = entry->Next) {
    // This width must equal the one DrawMenuEntry returns, or presses would hit a different entry
    // than the one drawn there.
    int width = CStrLen(entry->Name) + 2;
    if (entry == item) return {x, 0, x + width, 1};
    x += width;
  }
  return {};
}

void TMenuBar::Draw() {
  TDrawBuffer line(Size.X);
  line.MoveChar(0, ' ', MapColor(1), Size.X);
  int x = 1;
  for (const TMenuItem* item = Menu ? Menu->Items : nullptr; item; item = item->Next)
    x +=
        DrawMenuEntry(line, x, item->Name, MenuEntryColors(*this, item == Current, item->Disabled));
  WriteLine(0, 0, Size.X, 1, line);
}

void TMenuBar::HandleEvent(TEvent& event) {
  TMenuView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown:
      if (TMenuItem* item = MouseInView(event.Where) ? ItemAt(event.Where) : nullptr)
        Open(item, event);
      break;
    case evKeyDown:
      // AltLetter gives 0 for other keys, which matches no shortcut, so they go on to HotKey.
      if (TMenuItem* item = FindShortcut(AltLetter(event.KeyCode))) {
        Open(item, event);
      } else if (TMenuItem* bound = HotKey(event.KeyCode)) {
        PostCommand(bound->Command);
        ClearEvent(event);
      }
      break;
    case evCommand:
      if (event.Command == cmMenu && Menu && Menu->Default) Open(Menu->Default, event);
      break;
  }
}

void TMenuBar::Open(TMenuItem* item, TEvent& event) {
  ClearEvent(event);
  // Must be set before ExecView, since Execute returns 0 at once without a current entry.
  Current = item;
  std::uint16_t command = Owner ? Owner->ExecView(this) : 0;
  if (command != 0 && CommandEnabled(command)) PostCommand(command);
}

std::uint16_t TMenuBar::Execute() {
  if (!Current) return 0;
  DrawView();
  std::uint16_t command = 0;
  if (Current->SubMenu) {
    TRect entry = ItemRect(Current);
    // The box starts one row below the bar and one column left of the entry: column 0 for the
    // first entry of a bar at column 0.
    TPoint origin{Origin.X + entry.A.X - 1, Origin.Y + 1};
    auto box = std::make_unique<TMenuBox>(origin, Owner->GetExtent(), Current->SubMenu, this);
    command = Owner->ExecView(box.get());
  } else if (!Current->Disabled) {
    command = Current->Command;
  }
  Current = nullptr;
  DrawView();
  return command;
}
