/*
 * Gives the bar and the drop-down their shared colours, drawing and entry lookups. ItemAt relies
 * on each view's own ItemRect, so a position is resolved by that view's layout. Shortcut lookup
 * searches just this view's entries, while key bindings are searched through all submenus.
 */
#include "views/menu_view.h"

#include <cctype>

#include "terminal/key_codes.h"

// The low byte colours the text and the high byte the shortcut letter. Disabled entries use one
// index for both, so their shortcut does not stand out.
std::uint16_t MenuEntryColors(const TView& view, bool selected, bool disabled) {
  // Palette: normal, disabled, shortcut, selected, selected disabled,
  // selected shortcut.
  if (disabled) return view.GetColor(selected ? 0x0505 : 0x0202);
  return view.GetColor(selected ? 0x0604 : 0x0301);
}

int DrawMenuEntry(TDrawBuffer& line, int x, std::string_view text, std::uint16_t colors) {
  int width = CStrLen(text) + 2;
  line.MoveChar(x, ' ', static_cast<std::uint8_t>(colors), width);
  line.MoveCStr(x + 1, text, colors);
  return width;
}

char AltLetter(std::uint16_t keyCode) {
  // Scan codes 0x10 to 0x32 of the letter keys, row by row.
  static constexpr std::string_view Letters = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
  // Scan code 0x1E gives index 14, the A. Codes below 0x10 wrap to huge unsigned values and fail
  // the size test.
  unsigned index = ScanCode(keyCode) - 0x10u;
  if (CharCode(keyCode) != 0 || index >= Letters.size() || Letters[index] == '.') return 0;
  return Letters[index];
}

static char ShortcutLetter(std::string_view name) {
  std::size_t tilde = name.find('~');
  // A tilde at the very end has no letter after it.
  if (tilde == std::string_view::npos || tilde + 1 >= name.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(name[tilde + 1])));
}

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), Menu(menu), ParentMenu(parentMenu) {}

TPalette TMenuView::GetPalette() const {
  return MenuPalette;
}

TMenuItem* TMenuView::ItemAt(TPoint global) const {
  TPoint local = MakeLocal(global);
  for (TMenuItem* item = Menu ? Menu->Items : nullptr; item; item = item->Next)
    if (ItemRect(item).Contains(local)) return item;
  return nullptr;
}

TMenuItem* TMenuView::FindShortcut(char letter) const {
  // Names without a shortcut also yield 0, so the test for 0 below keeps a key without a character
  // from matching them.
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (TMenuItem* item = Menu ? Menu->Items : nullptr; item; item = item->Next)
    if (letter != 0 && ShortcutLetter(item->Name) == letter) return item;
  return nullptr;
}

// Searches depth first in menu order and takes the first usable match; an entry must be enabled
// both in its own flag and by its command's present state.
static TMenuItem* FindHotKey(const TMenu* menu, std::uint16_t keyCode) {
  for (TMenuItem* item = menu ? menu->Items : nullptr; item; item = item->Next) {
    if (item->SubMenu) {
      if (TMenuItem* found = FindHotKey(item->SubMenu, keyCode)) return found;
    } else if (!item->Disabled && item->KeyCode == keyCode &&
               TView::CommandEnabled(item->Command)) {
      return item;
    }
  }
  return nullptr;
}

TMenuItem* TMenuView::HotKey(std::uint16_t keyCode) const {
  // Entries without a binding hold key code 0, so 0 must not be looked up.
  return keyCode ? FindHotKey(Menu, keyCode) : nullptr;
}
