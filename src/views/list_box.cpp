#include "views/list_box.h"

#include <algorithm>
#include <climits>

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, vScrollBar) {}

void TListBox::NewList(const TStringCollection* list) {
  List = list;
  std::size_t count = list ? list->Count() : 0;
  SetRange(count > INT_MAX ? INT_MAX : static_cast<int>(count));
  if (Range > 0) FocusItem(0);
  DrawView();
}

std::string TListBox::GetText(int item, int maxLen) {
  if (!List || item < 0 || item >= Range) return {};
  return std::string(List->At(static_cast<std::size_t>(item))
                         .substr(0, static_cast<std::size_t>(std::max(maxLen, 0))));
}
