/*
 * Shows entries in columns and turns keys, mouse tracking and scroll bar broadcasts into focus
 * moves. Each of these works out an entry number and passes it to FocusItemNum, which brings it
 * into range for FocusItem to store, send to the bar and scroll into view. Draw goes the other
 * way, from row and column to an entry counted from TopItem. Callers of FocusItemNum repaint
 * afterwards, as the focus methods do not call DrawView themselves.
 */
#include "views/list_viewer.h"

#include <algorithm>

#include "terminal/key_codes.h"
#include "views/group.h"

namespace {
// The WordStar keys: Ctrl+letter by its character code, as an arrow key.
std::uint16_t CtrlToArrow(std::uint16_t keyCode) {
  switch (CharCode(keyCode)) {
    case 5: return kbUp;     // Ctrl+E
    case 24: return kbDown;  // Ctrl+X
    case 19: return kbLeft;  // Ctrl+S
    case 4: return kbRight;  // Ctrl+D
    case 18: return kbPgUp;  // Ctrl+R
    case 3: return kbPgDn;   // Ctrl+C
    case 1: return kbHome;   // Ctrl+A
    case 6: return kbEnd;    // Ctrl+F
    default: return keyCode;
  }
}

constexpr std::uint8_t Divider = 179;
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TView(bounds), VScrollBar(vScrollBar), NumCols(numCols > 0 ? numCols : 1) {
  Options |= ofFirstClick | ofSelectable;
  EventMask |= evBroadcast;
  if (VScrollBar) {
    // A single column pages by one row less than its height, so one old entry stays in view: 10
    // rows give 9, while 3 columns of 10 rows give 30.
    int page = NumCols == 1 ? Rows() - 1 : Rows() * NumCols;
    VScrollBar->SetParams(0, VScrollBar->MinVal, VScrollBar->MaxVal, page, 1);
  }
}

TPalette TListViewer::GetPalette() const {
  return "\x06\x07\x08\x09";
}

void TListViewer::FocusItem(int item) {
  Focused = item;
  if (VScrollBar) VScrollBar->SetValue(item);
  // Several columns scroll by whole columns. With 10 rows, 3 columns and TopItem 0, entry 34 lies
  // past 29, so TopItem becomes 34 - 4 - 20 = 10 and the entry lands in the right column. With one
  // column, entry 12 gives 12 - 10 + 1 = 3 and lands on the bottom row.
  int rows = Rows();
  if (item < TopItem)
    TopItem = NumCols == 1 ? item : item - item % rows;
  else if (item >= TopItem + rows * NumCols)
    TopItem = NumCols == 1 ? item - rows + 1 : item - item % rows - rows * (NumCols - 1);
}

void TListViewer::FocusItemNum(int item) {
  if (item >= Range) FetchRange();
  // For an empty list max keeps the upper bound at 0, since clamp needs it no lower than the lower
  // bound; the focus is then left alone.
  item = std::clamp(item, 0, std::max(Range - 1, 0));
  if (Range != 0) FocusItem(item);
}

std::string TListViewer::GetText(int, int) {
  return {};
}

bool TListViewer::IsSelected(int item) {
  return item == Focused;
}

void TListViewer::SelectItem(int) {
  Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::SetRange(int range) {
  Range = std::max(range, 0);
  Focused = std::clamp(Focused, 0, std::max(Range - 1, 0));
  if (VScrollBar)
    VScrollBar->SetParams(Focused, 0, std::max(Range - 1, 0), VScrollBar->PgStep,
                          VScrollBar->ArStep);
  DrawView();
}

void TListViewer::Draw() {
  bool focusedList =
      (State & (sfSelected | sfActive | sfFocused)) == (sfSelected | sfActive | sfFocused);
  std::uint8_t normal = MapColor(1), focused = MapColor(2), selected = MapColor(3),
               divider = MapColor(4);
  int width = ColumnWidth();
  TDrawBuffer line(Size.X);
  for (int row = 0; row < Size.Y; ++row) {
    for (int column = 0; column < NumCols; ++column) {
      // Counts down the columns: with 10 rows and TopItem 10, row 2 of column 1 is entry 22.
      int item = column * Size.Y + row + TopItem;
      int x = column * width;
      bool exists = item < Range;
      std::uint8_t color = normal;
      if (exists && focusedList && item == Focused)
        color = focused;
      else if (exists && IsSelected(item))
        color = selected;
      line.MoveChar(x, ' ', color, width);
      if (exists) line.MoveStr(x + 1, GetText(item, width), color);
      // Written after the text, which may be width bytes long from x + 1 and so overrun its
      // column; the next column's blanks cover the rest. A single column of 20 cells has width 21,
      // so its divider falls at cell 20 and is cut.
      line.MoveChar(x + width - 1, Divider, divider, 1);
    }
    WriteLine(0, row, Size.X, 1, line);
  }
}

TPoint TListViewer::CursorAt() const {
  int place = Focused - TopItem;
  if (place < 0 || place >= Rows() * NumCols) return {};
  return {place / Rows() * ColumnWidth(), place % Rows()};
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evMouseDown)
    TrackMouse(event);
  else if (event.What == evKeyDown)
    HandleKey(event);
  else if (event.What == evBroadcast && event.Command == cmScrollBarChanged && VScrollBar &&
           event.InfoPtr == VScrollBar) {
    FocusItemNum(VScrollBar->Value);
    DrawView();
  }
}

void TListViewer::HandleKey(TEvent& event) {
  int rows = Rows(), page = rows * NumCols, item;
  switch (CtrlToArrow(event.KeyCode)) {
    case kbUp: item = Focused - 1; break;
    case kbDown: item = Focused + 1; break;
    case kbLeft:
      // Returns without clearing the event, so a list of one column leaves this key to other
      // views.
      if (NumCols == 1) return;
      item = Focused - rows;
      break;
    case kbRight:
      if (NumCols == 1) return;
      item = Focused + rows;
      break;
    case kbPgUp: item = Focused - page; break;
    case kbPgDn: item = Focused + page; break;
    // Home and End stay on the page shown; kbCtrlPgUp and kbCtrlPgDn reach the ends of the list.
    case kbHome: item = TopItem; break;
    case kbEnd: item = TopItem + page - 1; break;
    case kbCtrlPgUp: item = 0; break;
    case kbCtrlPgDn:
      // Must come before Range is read: FocusItemNum fetches only for entries at or past Range,
      // and Range - 1 is below it.
      FetchRange();
      item = Range - 1;
      break;
    default:
      if (event.KeyCode != kbSpace) return;
      if (Focused < Range) SelectItem(Focused);
      ClearEvent(event);
      return;
  }
  FocusItemNum(item);
  DrawView();
  ClearEvent(event);
}

// Follows the pointer while the button is held; outside the list every
// fourth repeat event moves the focus towards the pointer.
void TListViewer::TrackMouse(TEvent& event) {
  // Kept from the first press, because the loop reuses event for what follows.
  bool chosen = event.Double;
  int rows = Rows(), width = ColumnWidth(), item = Focused, last = -1, repeats = 0;
  do {
    TPoint mouse = MakeLocal(event.Where);
    if (MouseInView(event.Where))
      item = mouse.X / width * rows + mouse.Y + TopItem;
    else if (event.What == evMouseAuto && ++repeats % 4 == 0) {
      // With 10 rows and Focused 23, top is 20: left of the list leads to 13, right of it to 33,
      // above it to 20.
      int top = Focused - Focused % rows;
      if (mouse.X < 0)
        item = Focused - rows;
      else if (mouse.X >= Size.X)
        item = Focused + rows;
      else if (mouse.Y < 0)
        item = top;
      else if (mouse.Y > Size.Y)
        item = top + rows - 1;
    }
    if (item != last) {
      FocusItemNum(item);
      DrawView();
      last = item;
    }
  } while (MouseEvent(event, evMouseMove | evMouseAuto));
  if (chosen && Focused < Range) SelectItem(Focused);
  ClearEvent(event);
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Draw uses the focused colour only when all three flags are set, so a change to any of them
  // needs a repaint.
  if (state & (sfSelected | sfActive | sfFocused)) DrawView();
}
