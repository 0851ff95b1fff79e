/*
 * Builds menu trees from nested calls, each entry taking the rest of its chain as next. Deleting a
 * menu deletes its entries, and each entry its submenu, so one delete frees the tree.
 */
#include "views/menu.h"

#include "views/delete_list.h"
#include "views/view.h"

TMenuItem::~TMenuItem() {
  delete SubMenu;
}

TMenu::~TMenu() {
  DeleteList(Items);
}

static TMenuItem* MakeItem(std::string_view name, std::uint16_t helpCtx, TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Next = next;
  item->Name = std::string(name.substr(0, MaxMenuText));
  item->HelpCtx = helpCtx;
  return item;
}

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next) {
  // Returning next keeps the chain whole when an entry is left out.
  if (name.empty() || command == 0) return next;
  TMenuItem* item = MakeItem(name, helpCtx, next);
  item->Param = std::string(param);
  item->KeyCode = keyCode;
  item->Command = command;
  // A snapshot taken at creation; key lookup and the menu bar ask CommandEnabled again before
  // posting a command.
  item->Disabled = !TView::CommandEnabled(command);
  return item;
}

TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next) {
  if (name.empty() || !subMenu) {
    delete subMenu;  // the caller handed it over
    return next;
  }
  TMenuItem* item = MakeItem(name, helpCtx, next);
  item->SubMenu = subMenu;
  return item;
}

TMenu* NewMenu(TMenuItem* items) {
  auto* menu = new TMenu;
  menu->Items = menu->Default = items;
  return menu;
}
