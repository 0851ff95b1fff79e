#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/strings/string_collection.h"
#include "scripted_platform.h"
#include "views/list_box.h"
#include "views/program.h"
#include "views/window.h"

inline constexpr std::uint16_t cmTestExit = 32;
inline constexpr std::uint16_t cmTestMenuEntry = 203;

/// The launcher's shell in small: a Games menu with one entry bound to
/// Enter, the status items F10 and Enter; records the commands that reach
/// it after the framework's handling.
class TTestApp : public TApplication {
 public:
  using TApplication::TApplication;

  std::vector<std::uint16_t> Commands;

  void InitMenuBar() override {
    TRect bounds = GetExtent();
    bounds.B.Y = bounds.A.Y + 1;
    TMenu* games = NewMenu(NewItem("~Launcher 1.0~", "", kbEnter, cmTestMenuEntry, hcNoContext));
    MenuBar = new TMenuBar(bounds, NewMenu(NewSubMenu("~G~ames", hcNoContext, games)));
  }
  void InitStatusLine() override {
    TRect bounds = GetExtent();
    bounds.A.Y = bounds.B.Y - 1;
    StatusLine = new TStatusLine(
        bounds, NewStatusDef(0, 0xFFFF,
                             NewStatusKey("~F10~ Exit", kbF10, cmTestExit,
                                          NewStatusKey("~Enter~ Start game", kbEnter, cmQuit))));
  }
  void HandleEvent(TEvent& event) override {
    TApplication::HandleEvent(event);
    if (event.What == evCommand) {
      Commands.push_back(event.Command);
      ClearEvent(event);
    }
  }
};

/// A list that notes the order in which it is validated.
/// A list that notes the order in which it is validated and counts its
/// draws.
class TNotingList : public TListBox {
 public:
  TNotingList(const TRect& bounds, TScrollBar* bar, std::vector<const TView*>& order)
      : TListBox(bounds, 2, bar), Order(order) {}
  bool Valid(std::uint16_t) override {
    Order.push_back(this);
    return true;
  }
  void Draw() override {
    ++Draws;
    TListBox::Draw();
  }
  std::vector<const TView*>& Order;
  int Draws = 0;
};

/// An invisible view that refuses the first `refusals` validations.
class TRefuser : public TView {
 public:
  explicit TRefuser(int refusals) : TView({0, 0, 0, 0}), Refusals(refusals) {}
  bool Valid(std::uint16_t) override { return Refusals-- <= 0; }
  int Refusals;
};

/// An invisible view that notes the broadcasts its owner receives.
class TBroadcastSpy : public TView {
 public:
  TBroadcastSpy() : TView({0, 0, 0, 0}) { EventMask = evBroadcast; }
  void HandleEvent(TEvent& event) override {
    if (event.What == evBroadcast) Seen.push_back(event.Command);
  }
  std::vector<std::uint16_t> Seen;
};

/// The reference screen: 80x25, a "GAMES" dialog over the desktop with
/// the shared scroll bar and a stack of two-column lists.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App.Init();
    Window = new TDialog({0, 0, 80, 23}, "GAMES");
    Bar = new TScrollBar({1, 1, 79, 22});
    Window->Insert(Bar);
  }
  void TearDown() override {
    if (Window && !Window->Owner) delete Window;
  }

  void Fill(int count) {
    for (int i = 0; i < count; ++i) Titles.Insert(Title(i));
  }
  static std::string Title(int i) {
    std::string text = "Title ";
    text += static_cast<char>('0' + i / 10);
    text += static_cast<char>('0' + i % 10);
    return text;
  }
  /// One pass of the browse loop's set-up: a new list in front, shown.
  TNotingList* AddList() {
    auto* list = new TNotingList({1, 1, 79, 22}, Bar, ValidOrder);
    list->NewList(&Titles);
    Window->Insert(list);
    Desktop->Insert(Window);
    return list;
  }
  /// Runs the application's modal loop until the script is used up or the
  /// loop ends; the end state, 0 when the script ran out.
  std::uint16_t Run() {
    try {
      return App.Execute();
    } catch (const TScriptEnd&) {
      return 0;
    }
  }
  std::string Row(int y, int x0 = 0, int x1 = -1) { return RowText(Platform.Screen(), y, x0, x1); }
  std::string Attrs(int y, int x0 = 0, int x1 = -1) {
    return RowAttrs(Platform.Screen(), y, x0, x1);
  }
  const TCell& Cell(int x, int y) { return Platform.Screen().At(x, y); }

  TScriptedPlatform Platform;
  TStringCollection Titles;
  TTestApp App{Platform};
  TDialog* Window = nullptr;
  TScrollBar* Bar = nullptr;
  std::vector<const TView*> ValidOrder;
};
