/*
 * Shows the entries that suit the owner's help context and turns keys or clicks on them into
 * commands. Items picks the list afresh for drawing, hit testing and key lookup, so all three
 * follow the same context. A key is rewritten in the caller's event, while a click is tracked
 * until release and its command posted for a later GetEvent.
 */
#include "views/status_line.h"

#include "views/delete_list.h"
#include "views/group.h"
#include "views/menu_view.h"

TStatusDef::~TStatusDef() {
  DeleteList(Items);
}

TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next) {
  return new TStatusItem{next, std::string(text), keyCode, command};
}

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next) {
  auto* def = new TStatusDef;
  def->Next = next;
  def->Min = min;
  def->Max = max;
  def->Items = items;
  return def;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
  Options |= ofPreProcess;
}

TStatusLine::~TStatusLine() {
  DeleteList(Defs);
}

TPalette TStatusLine::GetPalette() const {
  return MenuPalette;
}

// The first definition whose range holds the context wins, so a narrow range must precede a wide
// one that overlaps it. With no match the line is drawn blank and keys pass through.
TStatusItem* TStatusLine::Items() {
  std::uint16_t context = Owner ? Owner->GetHelpCtx() : hcNoContext;
  for (TStatusDef* def = Defs; def; def = def->Next)
    if (context >= def->Min && context <= def->Max) return def->Items;
  return nullptr;
}

void TStatusLine::Draw() {
  DrawSelect(nullptr);
}

void TStatusLine::DrawSelect(const TStatusItem* selected) {
  TDrawBuffer line(Size.X);
  line.MoveChar(0, ' ', MapColor(1), Size.X);
  int x = 0;
  for (const TStatusItem* item = Items(); item; item = item->Next)
    if (!item->Text.empty())
      x += DrawMenuEntry(line, x, item->Text,
                         MenuEntryColors(*this, item == selected, !CommandEnabled(item->Command)));
  WriteLine(0, 0, Size.X, 1, line);
}

// Each shown entry covers its text without tildes and a blank on each side,
// packed from column 0.
TStatusItem* TStatusLine::ItemAt(TPoint global) {
  TPoint local = MakeLocal(global);
  if (local.Y != 0) return nullptr;
  int x = 0;
  for (TStatusItem* item = Items(); item; item = item->Next) {
    // Hidden entries take no columns, just as in DrawSelect; the two walks must agree or clicks
    // would hit the wrong entry.
    if (item->Text.empty()) continue;
    // A text of 7 characters at column 0 covers columns 0 to 8, and the next entry starts at 9.
    int end = x + CStrLen(item->Text) + 2;
    if (local.X >= x && local.X < end) return item;
    x = end;
  }
  return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evMouseDown) {
    TrackMouse(event);
  } else if (event.What == evKeyDown) {
    // Hidden entries count here too. One whose command is disabled is passed over, so a later
    // entry with the same key can still match.
    for (const TStatusItem* item = Items(); item; item = item->Next)
      if (event.KeyCode == item->KeyCode && CommandEnabled(item->Command)) {
        // The event is not cleared: whoever passed it in goes on to route it as a command.
        event.What = evCommand;
        event.Command = item->Command;
        event.InfoPtr = nullptr;
        return;
      }
  }
}

void TStatusLine::TrackMouse(TEvent& event) {
  const TStatusItem* selected = nullptr;
  auto follow = [&] {
    const TStatusItem* item = ItemAt(event.Where);
    // Redraws only when the pointer crosses to another entry or off them all.
    if (item != selected) DrawSelect(selected = item);
  };
  follow();
  while (MouseEvent(event, evMouseMove)) follow();
  follow();  // the release counts where it happens
  if (selected && CommandEnabled(selected->Command)) PostCommand(selected->Command);
  ClearEvent(event);
  // Removes the highlight left by the last DrawSelect.
  DrawView();
}
