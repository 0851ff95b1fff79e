/*
 * Implements framed windows that can be dragged, closed and selected by number, and dialogs that
 * end their modal loop on an answer. Each handler lets its base class act first and then looks at
 * what is left of the event, so a cleared event stops further handling.
 */
#include "views/window.h"

#include <algorithm>
#include <cstdint>

#include "terminal/key_codes.h"

TWindow::TWindow(const TRect& bounds, std::string_view title, int number)
    : TGroup(bounds), Title(title), Number(number) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect | ofBuffered;
  Frame = new TFrame(GetExtent());
  Insert(Frame);
}

TPalette TWindow::GetPalette() const {
  return GrayDialogPalette;
}

// Needs a window made with new; unless Valid refuses, the object is gone on return.
void TWindow::Close() {
  if (!Valid(cmClose)) return;
  if (Owner) Owner->Remove(this);
  delete this;
}

void TWindow::DragWindow(TEvent& event) {
  if (!Owner) return;
  // Keeps the grabbed cell under the pointer, so the window does not jump when the drag starts.
  TPoint grab = MakeLocal(event.Where);
  SetState(sfDragging, true);
  while (MouseEvent(event, evMouseMove)) {
    TPoint where = Owner->MakeLocal(event.Where);
    // Holds the top-left corner inside the owner: in one 80 columns wide, x stays within 0 to 79.
    MoveTo(std::clamp(where.X - grab.X, 0, Owner->Size.X - 1),
           std::clamp(where.Y - grab.Y, 0, Owner->Size.Y - 1));
  }
  SetState(sfDragging, false);
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What == evCommand && event.Command == cmClose && (Flags & wfClose) &&
      (!event.InfoPtr || event.InfoPtr == this)) {
    // Cleared before Close, since no member may be used afterwards. TDialog::HandleEvent then sees
    // evNothing and does not read State of a deleted window.
    ClearEvent(event);
    Close();  // may delete this window
    return;
  }
  if (event.What == evBroadcast && event.Command == cmSelectWindowNum && Number != wnNoNumber &&
      *static_cast<const int*>(event.InfoPtr) == Number) {
    Select();
    ClearEvent(event);
  } else if (event.What == evKeyDown && (event.KeyCode == kbTab || event.KeyCode == kbShiftTab)) {
    SelectNext(event.KeyCode == kbTab);
    ClearEvent(event);
  }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  // The nested call carries sfActive alone, so it does not recurse further.
  if (state & sfSelected) SetState(sfActive, enable);
}

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
  Flags = wfMove | wfClose;
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown && event.KeyCode == kbEsc) {
    // The posted command returns through a later GetEvent and ends the loop in the branch below if
    // the dialog is modal.
    PostCommand(cmCancel);
    ClearEvent(event);
  } else if (event.What == evCommand && (State & sfModal) &&
             (event.Command == cmOK || event.Command == cmCancel || event.Command == cmYes ||
              event.Command == cmNo)) {
    EndModal(event.Command);
    ClearEvent(event);
  }
}
