/*
 * Supplies the default behaviour of a view and the services built on its owner chain. Colour
 * indexes, event requests and coordinates climb through Owner to the root. SetState and Locate
 * store the new state or bounds before drawing, because the write path reads them to decide which
 * cells are hidden; both repaint only when there is an owner.
 */
#include "views/view.h"

#include "views/group.h"

TCommandSet TView::CurCommandSet;

TView::TView(const TRect& bounds) {
  // During construction this virtual call runs TView's own version, so an override in a derived
  // class is not reached.
  ChangeBounds(bounds);
}

TView::~TView() {
  if (Owner) Owner->Unlink(this);
}

void TView::Draw() {
  TDrawBuffer line(Size.X);
  line.MoveChar(0, ' ', MapColor(1), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, line);
}

// The press that selects a view is used up by it unless ofFirstClick is set; then it stays in the
// event for a derived handler that called this one.
void TView::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown && (Options & ofSelectable) && !(State & sfSelected)) {
    Select();
    if (!(Options & ofFirstClick)) ClearEvent(event);
  }
}

bool TView::Valid(std::uint16_t) {
  return true;
}

std::uint16_t TView::Execute() {
  return cmCancel;
}

void TView::EndModal(std::uint16_t command) {
  if (Owner) Owner->EndModal(command);
}

void TView::SetState(std::uint16_t state, bool enable) {
  std::uint16_t old = State;
  State = enable ? State | state : State & ~state;
  // With no owner or no real change there is nothing to repaint.
  if (!Owner || State == old) return;
  if (state & sfVisible) {
    if (enable)
      DrawShow();
    else
      DrawUnderView();
    if (Options & ofSelectable) Owner->ResetCurrent();
  }
}

std::uint16_t TView::GetHelpCtx() {
  return HelpCtx;
}

TPoint TView::CursorAt() const {
  return {};
}

TPalette TView::GetPalette() const {
  return {};
}

// Each non-empty palette turns the index into one for the next owner: index 3 in a palette whose
// third byte is 4 goes on as index 4. The last palette's byte is the attribute. An index outside a
// palette ends the walk with ErrorAttr.
std::uint8_t TView::MapColor(std::uint8_t index) const {
  for (const TView* view = this; view; view = view->Owner) {
    TPalette palette = view->GetPalette();
    if (palette.empty()) continue;
    if (index == 0 || index > palette.size()) return ErrorAttr;
    index = static_cast<std::uint8_t>(palette[index - 1]);
  }
  return index;
}

std::uint16_t TView::GetColor(std::uint16_t colors) const {
  // A zero high byte means no second colour and stays 0; MapColor would turn it into ErrorAttr at
  // the first non-empty palette.
  std::uint16_t high = colors >> 8 ? MapColor(colors >> 8) : 0;
  return static_cast<std::uint16_t>(high << 8 | MapColor(colors & 0xFF));
}

void TView::GetEvent(TEvent& event) {
  if (Owner)
    Owner->GetEvent(event);
  else
    event.What = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (Owner) Owner->PutEvent(event);
}

void TView::PostCommand(std::uint16_t command, void* info) {
  TEvent event;
  event.What = evCommand;
  event.Command = command;
  event.InfoPtr = info;
  PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
  event.What = evNothing;
  // Names the view that handled the event; Message returns this pointer to its sender.
  event.InfoPtr = this;
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
  // A release ends the wait even when the mask leaves it out. Other events read meanwhile are
  // dropped.
  do GetEvent(event);
  while (!(event.What & (mask | evMouseUp)));
  return event.What != evMouseUp;
}

TPoint TView::MakeGlobal(TPoint local) const {
  // Adds the origins up to the root: cell (0, 0) of a view at (1, 1) in a window at (5, 4) becomes
  // (6, 5) when the outer origins are 0.
  for (const TView* view = this; view; view = view->Owner)
    local = {local.X + view->Origin.X, local.Y + view->Origin.Y};
  return local;
}

TPoint TView::MakeLocal(TPoint global) const {
  TPoint origin = MakeGlobal({0, 0});
  return {global.X - origin.X, global.Y - origin.Y};
}

bool TView::MouseInView(TPoint global) const {
  return GetExtent().Contains(MakeLocal(global));
}

bool TView::ContainsMouse(TPoint global) const {
  return (State & sfVisible) && MouseInView(global);
}

void TView::Select() {
  if (!(Options & ofSelectable) || !Owner) return;
  if (Options & ofTopSelect) Owner->PutFront(this);
  Owner->SetCurrent(this);
}

void TView::Focus() {
  // Owners are selected first, from the outermost inwards.
  if (Owner) Owner->Focus();
  Select();
}

TRect TView::GetBounds() const {
  return {Origin, {Origin.X + Size.X, Origin.Y + Size.Y}};
}

TRect TView::GetExtent() const {
  return {0, 0, Size.X, Size.Y};
}

// The shadow reaches two columns right and one row down: bounds (0, 0) to (10, 5) grow to (12, 6).
TRect TView::GetShadowBounds() const {
  TRect bounds = GetBounds();
  if (State & sfShadow)
    bounds.Union({bounds.A.X + 2, bounds.A.Y + 1, bounds.B.X + 2, bounds.B.Y + 1});
  return bounds;
}

void TView::MoveTo(int x, int y) {
  Locate({x, y, x + Size.X, y + Size.Y});
}

void TView::Locate(const TRect& bounds) {
  // Taken before the bounds change, since the repaint must cover both the old and the new place
  // with their shadows.
  TRect old = GetShadowBounds();
  if (bounds == GetBounds()) return;
  ChangeBounds(bounds);
  if (!Owner || !(State & sfVisible)) return;
  DrawView();
  old.Union(GetShadowBounds());
  // Starts at the sibling behind; the view itself was just drawn and masks what it covers.
  Owner->DrawUnderRect(old, Next);
}

void TView::ChangeBounds(const TRect& bounds) {
  Origin = bounds.A;
  Size = {bounds.B.X - bounds.A.X, bounds.B.Y - bounds.A.Y};
}

// For a delta of 10 columns, gfGrowHiX alone widens the view by 10, while gfGrowLoX with gfGrowHiX
// shifts it by 10 at the same width.
TRect TView::CalcBounds(TPoint delta) const {
  TRect bounds = GetBounds();
  if (GrowMode & gfGrowLoX) bounds.A.X += delta.X;
  if (GrowMode & gfGrowLoY) bounds.A.Y += delta.Y;
  if (GrowMode & gfGrowHiX) bounds.B.X += delta.X;
  if (GrowMode & gfGrowHiY) bounds.B.Y += delta.Y;
  return bounds;
}

void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info) {
  if (!receiver) return nullptr;
  TEvent event;
  event.What = what;
  event.Command = command;
  event.InfoPtr = info;
  receiver->HandleEvent(event);
  return event.What == evNothing ? event.InfoPtr : nullptr;
}
