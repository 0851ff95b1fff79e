/*
 * Keeps a doubly linked list of views from front to back, hands events down it and draws through
 * an optional cell image. Insert, Remove and SetCurrent work between Lock and Unlock, so that a
 * buffered group repaints when the outermost Unlock is reached, not after each step. Execute takes
 * events until EndModal stores a nonzero EndState and Valid accepts it. Current is the view that
 * gets keys and commands between the pre- and post-processing views, and the selected and focused
 * flags move with it.
 */
#include "views/group.h"

#include <memory>

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Clip = GetExtent();
  EventMask = 0xFFFF;
}

TGroup::~TGroup() {
  while (First) {
    TView* view = First;
    Unlink(view);
    delete view;
  }
}

void TGroup::Unlink(TView* view) {
  (view->Prev ? view->Prev->Next : First) = view->Next;
  (view->Next ? view->Next->Prev : Last) = view->Prev;
  view->Next = view->Prev = nullptr;
  view->Owner = nullptr;
  // Only the pointer is cleared, not the view's sfSelected and sfFocused; Remove calls
  // SetCurrent(nullptr) beforehand for that reason.
  if (Current == view) Current = nullptr;
}

void TGroup::LinkFront(TView* view) {
  view->Owner = this;
  view->Prev = nullptr;
  view->Next = First;
  (First ? First->Prev : Last) = view;
  First = view;
}

void TGroup::PutFront(TView* view) {
  if (First == view) return;
  // Unlink forgets Current when it is this view, so the pointer is saved and put back without any
  // change of state flags.
  TView* current = Current;
  Unlink(view);
  LinkFront(view);
  Current = current;
  view->DrawShow();
}

void TGroup::Insert(TView* view) {
  if (!view || view->Owner) return;
  Lock();
  LinkFront(view);
  if (State & sfActive) view->SetState(sfActive, true);
  if (view->State & sfVisible) {
    view->DrawShow();
    if (view->Options & ofSelectable) ResetCurrent();
  }
  Unlock();
}

void TGroup::Remove(TView* view) {
  if (!view || view->Owner != this) return;
  TRect area = view->GetShadowBounds();
  // Read before Unlink, which clears Next: the repaint starts at the view that was directly
  // behind.
  TView* behind = view->Next;
  bool wasCurrent = Current == view;
  Lock();
  if (wasCurrent) SetCurrent(nullptr);
  Unlink(view);
  if (view->State & sfVisible) DrawUnderRect(area, behind);
  if (wasCurrent) ResetCurrent();
  Unlock();
}

void TGroup::Draw() {
  if (!Buffer && (Options & ofBuffered) && Size.X > 0 && Size.Y > 0) {
    std::size_t cells = static_cast<std::size_t>(Size.X) * Size.Y;
    Buffer.reset(static_cast<TCell*>(std::malloc(cells * sizeof(TCell))));
    if (Buffer) {
      std::uninitialized_fill_n(Buffer.get(), cells, TCell{});
      // The raised count keeps the views' writes in the new image. It is lowered by hand because
      // Unlock would call DrawView from inside this drawing.
      ++LockFlag;
      Redraw();
      --LockFlag;
    }
  }
  if (Buffer)
    WriteBuf(0, 0, Size.X, Size.Y, Buffer.get());
  else
    Redraw();
}

void TGroup::Redraw() {
  for (TView* view = First; view; view = view->Next) view->DrawView();
}

static void Deliver(TView* view, TEvent& event) {
  if (event.What != evNothing && (event.What & view->EventMask)) view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What & (evKeyboard | evCommand)) {
    for (TView* view = First; view && event.What != evNothing; view = view->Next)
      if (view->Options & ofPreProcess) Deliver(view, event);
    if (Current) Deliver(Current, event);
    for (TView* view = First; view && event.What != evNothing; view = view->Next)
      if (view->Options & ofPostProcess) Deliver(view, event);
  } else if (event.What & evMouse) {
    if (TView* view = FirstViewAt(event.Where)) Deliver(view, event);
  } else {
    for (TView *view = First, *next; view && event.What != evNothing; view = next) {
      // Fetched before delivery, so the walk can go on even if the handler takes this view out of
      // the list.
      next = view->Next;
      Deliver(view, event);
    }
  }
}

bool TGroup::Valid(std::uint16_t command) {
  for (TView* view = First; view; view = view->Next)
    if (!view->Valid(command)) return false;
  return true;
}

std::uint16_t TGroup::Execute() {
  do {
    // EndState 0 means keep running, so command 0 cannot end the loop. When Valid refuses, the
    // command is forgotten here and events are read again.
    EndState = 0;
    do {
      TEvent event;
      GetEvent(event);
      HandleEvent(event);
      if (event.What != evNothing) EventError(event);
    } while (EndState == 0);
  } while (!Valid(EndState));
  return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
  if (State & sfModal)
    EndState = command;
  else
    TView::EndModal(command);
}

std::uint16_t TGroup::ExecView(TView* view) {
  if (!view) return cmCancel;
  // Only a view without an owner is inserted and later removed; one already in a group stays
  // there. The earlier sfModal is put back as well.
  bool inserted = !view->Owner;
  bool wasModal = view->State & sfModal;
  if (inserted) Insert(view);
  view->SetState(sfModal, true);
  std::uint16_t command = view->Execute();
  view->SetState(sfModal, wasModal);
  if (inserted) Remove(view);
  return command;
}

void TGroup::EventError(TEvent&) {}

void TGroup::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging)) {
    Lock();
    for (TView* view = First; view; view = view->Next)
      view->SetState(state & (sfActive | sfDragging), enable);
    Unlock();
  }
  if ((state & sfFocused) && Current) Current->SetState(sfFocused, enable);
}

std::uint16_t TGroup::GetHelpCtx() {
  std::uint16_t context = Current ? Current->GetHelpCtx() : hcNoContext;
  return context != hcNoContext ? context : HelpCtx;
}

TPoint TGroup::CursorAt() const {
  if (!Current) return {};
  TPoint inside = Current->CursorAt();
  return {Current->Origin.X + inside.X, Current->Origin.Y + inside.Y};
}

void TGroup::ChangeBounds(const TRect& bounds) {
  // The change in size, not in place: going from 80 by 23 to 100 by 28 gives {20, 5} wherever the
  // new origin is. A mere move keeps the image and the views' bounds.
  TPoint delta = {bounds.B.X - bounds.A.X - Size.X, bounds.B.Y - bounds.A.Y - Size.Y};
  TView::ChangeBounds(bounds);
  Clip = GetExtent();
  if (delta.X == 0 && delta.Y == 0) return;
  Buffer.reset();
  // Sizes below zero (a desktop between the bars of a one-row screen) are
  // kept as they are, so that growing back by the same change restores them.
  for (TView* view = First; view; view = view->Next) view->ChangeBounds(view->CalcBounds(delta));
}

void TGroup::SetCurrent(TView* view) {
  if (Current == view) return;
  Lock();
  if (TView* old = Current) {
    // The old view loses focus before selection, and the new one gains selection before focus.
    // Focus is passed on only while the group has it.
    if (State & sfFocused) old->SetState(sfFocused, false);
    old->SetState(sfSelected, false);
  }
  Current = view;
  if (view) {
    view->SetState(sfSelected, true);
    if (State & sfFocused) view->SetState(sfFocused, true);
  }
  Unlock();
}

void TGroup::ResetCurrent() {
  TView* view = First;
  while (view && !((view->State & sfVisible) && (view->Options & ofSelectable))) view = view->Next;
  SetCurrent(view);
}

void TGroup::SelectNext(bool forwards) {
  if (!Current) return;
  TView* view = Current;
  // Insert links new views at the front, so insertion order runs along Prev. The walk ends at
  // Current when no other view qualifies, and nothing is selected then.
  do view = forwards ? (view->Prev ? view->Prev : Last) : (view->Next ? view->Next : First);
  while (view != Current && !((view->State & sfVisible) && (view->Options & ofSelectable)));
  if (view != Current) view->Select();
}

TView* TGroup::FirstViewAt(TPoint global) {
  for (TView* view = First; view; view = view->Next)
    if (view->ContainsMouse(global)) return view;
  return nullptr;
}

void TGroup::Lock() {
  // Without an image the count stays 0 and the matching Unlock does nothing.
  if (Buffer || LockFlag != 0) ++LockFlag;
}

void TGroup::Unlock() {
  if (LockFlag != 0 && --LockFlag == 0) DrawView();
}
