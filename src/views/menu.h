#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TMenu;

/// One menu entry: a command entry, or a submenu entry when SubMenu is set.
/// Name may hold a ~shortcut~ pair; Param is the key text shown at the right.
struct TMenuItem {
  TMenuItem* Next = nullptr;
  std::string Name;
  std::uint16_t Command = 0;
  bool Disabled = false;
  std::uint16_t KeyCode = 0;
  std::uint16_t HelpCtx = 0;
  std::string Param;
  TMenu* SubMenu = nullptr;

  ~TMenuItem();
};

/// A chain of entries; owns them (and their submenus).
struct TMenu {
  TMenuItem* Items = nullptr;
  TMenuItem* Default = nullptr;

  ~TMenu();
};

/// Longest menu text, tildes included.
inline constexpr std::size_t MaxMenuText = 31;

/// A command entry before `next`. No entry (just `next`) for an empty name or
/// command 0. The name is cut at 31 characters; the entry is disabled when
/// the command is disabled now.
TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next = nullptr);
/// A submenu entry before `next`; no entry for an empty name or no menu.
TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next = nullptr);
/// A menu of the entries, the first one as default.
TMenu* NewMenu(TMenuItem* items);
