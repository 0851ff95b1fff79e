#pragma once

#include "views/menu.h"
#include "views/view.h"

/// Colour pair (shortcut in the high byte) of a menu or status entry.
std::uint16_t MenuEntryColors(const TView& view, bool selected, bool disabled);
/// Draws " text " with the shortcut highlight from x; returns its width.
int DrawMenuEntry(TDrawBuffer& line, int x, std::string_view text, std::uint16_t colors);
/// The letter of Alt+letter key codes (upper case), else 0.
char AltLetter(std::uint16_t keyCode);

/// What the menu bar and the drop-down box share: the entries, the one
/// highlighted, and the lookups by position, shortcut and key binding.
class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

  TMenu* Menu;
  TMenuView* ParentMenu;
  TMenuItem* Current = nullptr;

  TPalette GetPalette() const override;

 protected:
  /// Where the entry lies in the view.
  virtual TRect ItemRect(const TMenuItem* item) const = 0;
  TMenuItem* ItemAt(TPoint global) const;
  /// The entry whose ~shortcut~ letter is `letter`, in any case.
  TMenuItem* FindShortcut(char letter) const;
  /// An enabled command entry bound to the key anywhere in the menu tree.
  TMenuItem* HotKey(std::uint16_t keyCode) const;
};

/// The top row (it stays there and spans the screen's width as it changes):
/// the menu's entries from column 1. Alt+shortcut or a mouse
/// press opens an entry's drop-down; a key bound to an entry posts its
/// command. Owns its menu.
class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu* menu);
  ~TMenuBar() override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// The bar's modal loop: opens the current entry's drop-down at once and
  /// returns the command chosen there, 0 when the menu was closed.
  std::uint16_t Execute() override;

 protected:
  TRect ItemRect(const TMenuItem* item) const override;

 private:
  void Open(TMenuItem* item, TEvent& event);
};

/// The framed drop-down under a bar entry, with a shadow.
class TMenuBox : public TMenuView {
 public:
  /// Sized to its entries (longest text + 6, at least 10; entries + 2 rows)
  /// with its top-left corner at `origin`, moved left to fit in `limits`.
  TMenuBox(TPoint origin, const TRect& limits, TMenu* menu, TMenuView* parentMenu);

  void Draw() override;
  /// The first cell of the highlighted entry.
  TPoint CursorAt() const override;
  /// The drop-down's modal loop; the chosen command, or 0 when closed.
  std::uint16_t Execute() override;

 protected:
  TRect ItemRect(const TMenuItem* item) const override;

 private:
  void Hover(TPoint global);
  void Move(std::uint16_t keyCode);
  static std::uint16_t Chosen(const TMenuItem* item);
};
