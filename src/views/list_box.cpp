#include "views/list_box.h"

#include <algorithm>
#include <climits>

#include "views/commands.h"

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, vScrollBar) {}

namespace {
int RangeOf(std::size_t count) {
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}
}  // namespace

void TListBox::NewList(const TStringCollection* list) {
  List = list;
  SetRange(RangeOf(list ? list->ReadyCount() : 0));
  if (Range > 0) FocusItem(0);
  DrawView();
}

void TListBox::FetchRange() {
  if (!List) return;
  int range = RangeOf(List->Count());
  if (range == Range) return;
  // A list read again may have fewer entries than the page shown.
  if (range < Range) return SetRange(range);
  Range = range;
  // Growing the bar's range keeps its value, so no list's focus moves.
  if (VScrollBar) VScrollBar->SetRange(0, std::max(Range - 1, 0));
}

void TListBox::HandleEvent(TEvent& event) {
  TListViewer::HandleEvent(event);
  // Not cleared: every list of the collection hears it.
  if (event.What == evBroadcast && event.Command == cmListReadAgain && List &&
      event.InfoPtr == List)
    NewList(List);
}

std::string TListBox::GetText(int item, int maxLen) {
  if (!List || item < 0 || item >= Range) return {};
  return std::string(List->At(static_cast<std::size_t>(item))
                         .substr(0, static_cast<std::size_t>(std::max(maxLen, 0))));
}
