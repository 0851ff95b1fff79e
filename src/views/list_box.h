#pragma once

#include "runtime/string_collection.h"
#include "views/list_viewer.h"

/// A list viewer showing the strings of a collection it does not own.
class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

  const TStringCollection* List = nullptr;

  /// Shows the collection: sets the range (and the scroll bar's range) and
  /// focuses entry 0 when there is one.
  virtual void NewList(const TStringCollection* list);
  std::string GetText(int item, int maxLen) override;
};
