#pragma once

#include "runtime/strings/string_collection.h"
#include "views/list_viewer.h"

/// A list viewer showing the strings of a collection it does not own.
class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

  const TStringCollection* List = nullptr;

  /// Shows the collection: sets the range (and the scroll bar's range) and
  /// focuses entry 0 when there is one. A collection still being built gives
  /// the range of its first entries until the focus needs more.
  virtual void NewList(const TStringCollection* list);
  /// Waits for a collection still being built and takes its whole range;
  /// the focus and the scroll bar's value stay.
  void FetchRange() override;
  std::string GetText(int item, int maxLen) override;
  /// On the broadcast cmListReadAgain of its collection, shows it anew
  /// (NewList): the new reading's range, focus on entry 0.
  void HandleEvent(TEvent& event) override;
};
