#pragma once

#include <cstdlib>
#include <memory>

#include "views/view.h"

/// A view made of views, kept front to back. The group owns its views and
/// deletes them with itself.
class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  TView* First = nullptr;  // front
  TView* Last = nullptr;   // back
  TView* Current = nullptr;
  /// Where the views may draw, in the group's coordinates (the extent but
  /// while DrawUnderRect repaints a part).
  TRect Clip;
  std::uint16_t EndState = 0;

  /// Puts the view in front of all others; ignored when it already has an
  /// owner. A shown group draws it at once, then repaints from its image.
  void Insert(TView* view);
  /// Takes the view out of the group (not deleting it) and repaints what it
  /// covered.
  void Remove(TView* view);

  void Draw() override;
  /// Draws every view of the group.
  void Redraw();
  /// Mouse events to the first visible view under the pointer; key and
  /// command events to the ofPreProcess views, the current view, then the
  /// ofPostProcess views; everything else to all views.
  void HandleEvent(TEvent& event) override;
  /// Asks the views front to back, stopping at the first that refuses.
  bool Valid(std::uint16_t command) override;
  /// The modal loop: events until EndModal, then Valid with the end state;
  /// if that fails, the loop goes on.
  std::uint16_t Execute() override;
  void EndModal(std::uint16_t command) override;
  /// Runs the view's own modal loop, inserting it for the time if needed.
  std::uint16_t ExecView(TView* view);
  /// An event no view has handled; the base drops it.
  virtual void EventError(TEvent& event);

  void SetState(std::uint16_t state, bool enable) override;
  std::uint16_t GetHelpCtx() override;
  /// The current view's cursor place, else the top-left cell.
  TPoint CursorAt() const override;
  /// Also moves and sizes the views inside by their GrowMode when the
  /// group's size changes.
  void ChangeBounds(const TRect& bounds) override;

  void SetCurrent(TView* view);
  /// Makes the front visible selectable view current.
  void ResetCurrent();
  /// Selects the next selectable view: forwards in insertion order
  /// (towards the front, wrapping at the front to the back), or backwards.
  void SelectNext(bool forwards);
  /// The first visible view under the pointer, or nullptr.
  TView* FirstViewAt(TPoint global);

  /// While locked, writes of a buffered group stay in its image; the last
  /// Unlock shows the image.
  void Lock();
  void Unlock();
  /// Repaints `area` (group coordinates) from `from` and the views behind it.
  void DrawUnderRect(const TRect& area, TView* from);

 protected:
  /// A span [x0, x1) of row y (group coordinates) written by `from`: hides
  /// what views in front of it cover, then stores it in the image and passes
  /// it on to the owner.
  bool PassSpan(const TView* from, int y, int x0, int x1, const TCell* cells, bool shadow);

 private:
  bool HideBehind(const TView* front, int y, int x0, int x1, const TCell* cells, bool shadow);
  bool Emit(int y, int x0, int x1, const TCell* cells, bool shadow);
  void Unlink(TView* view);
  void LinkFront(TView* view);
  void PutFront(TView* view);

  struct TFree {
    void operator()(TCell* cells) const { std::free(cells); }
  };
  // The group's image; allocated with malloc so that a failure only means
  // drawing without it.
  std::unique_ptr<TCell[], TFree> Buffer;
  int LockFlag = 0;

  friend class TView;
};
