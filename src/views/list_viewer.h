#pragma once

#include <string>

#include "views/scroll_bar.h"
#include "views/view.h"

/// A list of Range entries in NumCols columns, filled down the left column
/// first. The focus moves only through FocusItem, which also sets the
/// vertical scroll bar; every list sharing that bar follows its value.
class TListViewer : public TView {
 public:
  /// Creating a list with a scroll bar sets the bar's value to 0 at once.
  TListViewer(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

  TScrollBar* VScrollBar;
  int NumCols;
  int TopItem = 0;
  int Focused = 0;
  int Range = 0;

  /// Focuses the entry: stores it, sets the scroll bar's value, then
  /// scrolls so that the entry can be seen.
  virtual void FocusItem(int item);
  /// FocusItem with the entry clamped to 0 .. Range-1; nothing when empty.
  /// An entry at or past Range first asks for the full range (FetchRange).
  void FocusItemNum(int item);
  /// Called before the focus goes to an entry at or past Range, or to the
  /// last entry: a list whose entries are still coming takes them all then.
  /// The base has all of its entries.
  virtual void FetchRange() {}
  /// The entry's text, at most maxLen bytes; the base has none.
  virtual std::string GetText(int item, int maxLen);
  /// Whether the entry is drawn selected when the list is not focused.
  virtual bool IsSelected(int item);
  /// Announces the entry as chosen: broadcasts cmListItemSelected to the
  /// owner with this list as InfoPtr.
  virtual void SelectItem(int item);
  /// Sets the number of entries and the scroll bar's range 0 .. range-1.
  void SetRange(int range);

  void Draw() override;
  /// The first cell of the focused entry (the top-left one when the focus is
  /// not on the page shown).
  TPoint CursorAt() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;

 private:
  int Rows() const { return Size.Y > 0 ? Size.Y : 1; }
  int ColumnWidth() const { return Size.X / NumCols + 1; }
  void HandleKey(TEvent& event);
  void TrackMouse(TEvent& event);
};
