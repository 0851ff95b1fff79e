#pragma once

#include <cstdint>

#include "terminal/event.h"
#include "terminal/screen.h"
#include "views/command_set.h"
#include "views/commands.h"
#include "views/draw_buffer.h"
#include "views/palette.h"
#include "views/rect.h"

class TGroup;

/// View state flags (TView::State).
enum : std::uint16_t {
  sfVisible = 0x001,
  sfShadow = 0x008,
  sfActive = 0x010,
  sfSelected = 0x020,
  sfFocused = 0x040,
  sfDragging = 0x080,
  sfModal = 0x200,
};

/// View option flags (TView::Options).
enum : std::uint16_t {
  ofSelectable = 0x001,
  ofTopSelect = 0x002,
  ofFirstClick = 0x004,
  ofPreProcess = 0x010,
  ofPostProcess = 0x020,
  ofBuffered = 0x040,
};

/// How a view follows a change of its owner's size (TView::GrowMode): each
/// flag moves one edge by the change, so a view with none keeps its size
/// and place.
enum : std::uint8_t {
  gfGrowLoX = 0x01,  ///< the left edge
  gfGrowLoY = 0x02,  ///< the top edge
  gfGrowHiX = 0x04,  ///< the right edge
  gfGrowHiY = 0x08,  ///< the bottom edge
};

/// Attribute of a cell under a shadow.
inline constexpr std::uint8_t ShadowAttr = 0x08;

/// A rectangle of the screen that draws itself and handles events. Bounds
/// are an origin in the owner's coordinates and a size.
class TView {
 public:
  explicit TView(const TRect& bounds);
  /// Unlinks the view from its owner, without drawing.
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  TGroup* Owner = nullptr;
  TView* Next = nullptr;  // the sibling behind
  TView* Prev = nullptr;  // the sibling in front
  TPoint Origin;
  TPoint Size;
  std::uint16_t State = sfVisible;
  std::uint16_t Options = 0;
  std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;
  std::uint16_t HelpCtx = hcNoContext;
  std::uint8_t GrowMode = 0;

  /// Draws the whole view; the base fills it with blanks.
  virtual void Draw();
  /// Draws the view if any of it can be seen (on the screen or in a
  /// buffered owner's image).
  void DrawView();
  /// True when some cell of the view reaches the screen or a buffer.
  bool Exposed();

  /// The base selects a selectable view on a mouse press.
  virtual void HandleEvent(TEvent& event);
  /// Asked before a modal loop ends with `command`; the base agrees.
  virtual bool Valid(std::uint16_t command);
  /// The view's own modal loop; the base returns cmCancel at once.
  virtual std::uint16_t Execute();
  /// Ends the modal loop this view runs in with `command`.
  virtual void EndModal(std::uint16_t command);
  virtual void SetState(std::uint16_t state, bool enable);
  virtual std::uint16_t GetHelpCtx();
  /// Where the terminal's (hidden) cursor belongs while the view has the
  /// focus, in its own coordinates: screen readers follow it. The base: the
  /// top-left cell.
  virtual TPoint CursorAt() const;

  virtual TPalette GetPalette() const;
  /// Maps the colour index through the palettes up the owner chain.
  std::uint8_t MapColor(std::uint8_t index) const;
  /// Maps both bytes of a pair of colour indexes.
  std::uint16_t GetColor(std::uint16_t colors) const;

  /// Events come from and go to the application.
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  /// Puts an evCommand event with `command` and `info` for the next GetEvent.
  void PostCommand(std::uint16_t command, void* info = nullptr);
  void ClearEvent(TEvent& event);
  /// Reads events until one in `mask` or a button release; false on the
  /// release. For tracking loops while a mouse button is held.
  bool MouseEvent(TEvent& event, std::uint16_t mask);

  TPoint MakeGlobal(TPoint local) const;
  TPoint MakeLocal(TPoint global) const;
  bool MouseInView(TPoint global) const;
  /// Visible and under the pointer.
  bool ContainsMouse(TPoint global) const;

  /// Makes this the current view of its owner (and its owner's front view
  /// when it has ofTopSelect).
  void Select();
  /// Selects this view and every owner up the chain.
  void Focus();

  TRect GetBounds() const;
  TRect GetExtent() const;
  /// The bounds with the shadow, if the view has one.
  TRect GetShadowBounds() const;
  /// Moves the view in its owner and repaints what it left bare.
  void MoveTo(int x, int y);
  void Locate(const TRect& bounds);
  virtual void ChangeBounds(const TRect& bounds);
  /// The bounds the view takes when its owner's size changes by `delta`,
  /// as its GrowMode says.
  TRect CalcBounds(TPoint delta) const;

  /// Writes `h` rows of `w` cells from `buf` (row after row) at (x, y).
  void WriteBuf(int x, int y, int w, int h, const TCell* buf);
  /// Writes the first `w` cells of `line` into each of `h` rows from (x, y).
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& line);

  static bool CommandEnabled(std::uint16_t command) { return CurCommandSet.Has(command); }
  static void EnableCommand(std::uint16_t command) { CurCommandSet.Enable(command); }
  static void DisableCommand(std::uint16_t command) { CurCommandSet.Disable(command); }
  static TCommandSet CurCommandSet;

 protected:
  /// Writes cells x..x+count-1 of row y (a null `cells` only asks whether
  /// any of them would be written). True when some cell got through.
  bool WriteRow(int x, int y, int count, const TCell* cells);
  /// Where the writes of a view without owner go; the base drops them.
  virtual bool WriteRoot(int y, int x0, int x1, const TCell* cells, bool shadow);
  /// Draws the view and, if it casts one, its shadow.
  void DrawShow();
  /// Repaints what the view covers (with its shadow) from the views behind it.
  void DrawUnderView();

  friend class TGroup;
};

/// Sends an event with the command to `receiver` and returns the InfoPtr
/// of the event when a view has handled (cleared) it, else nullptr.
void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info);
