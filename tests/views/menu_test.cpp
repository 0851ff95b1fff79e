/*
 * Runs the menu bar, its drop-down and the menu builders. A test queues keys or clicks, Run
 * handles them, and the checks read the cells drawn, the view at the front and App.Commands, which
 * collects commands that reach the application. ExpectClosed serves the tests that must see the
 * drop-down gone from both the screen and the view chain. The builder test needs no screen and
 * looks at the returned items directly.
 */
#include "view_fixture.h"

namespace {
// The drop-down for "~Launcher 1.0~": 12 + 6 columns, three rows, at (0, 1).
constexpr int BoxWidth = 18;
}  // namespace

class MenuTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Fill(30);
    AddList();
  }
  // Three signs: no highlighted title in row 0, the window's corner visible again where the box
  // was, and no view in front of the menu bar.
  void ExpectClosed() {
    EXPECT_EQ(Attrs(0), "70*2 74*1 70*77");
    EXPECT_EQ(Row(1, 0, 5), "\xC9\xCD[\xFE]");
    EXPECT_EQ(App.First, MenuBar);
  }
};

TEST_F(MenuTest, AltGOpensTheBarAndItsDropDown) {
  Platform.Key(kbAltG);
  Run();
  // The selected title takes 7 cells, " Games " with its G in 24, so the row is 1 + 7 + 72 = 80.
  EXPECT_EQ(Attrs(0), "70*1 20*1 24*1 20*5 70*72");
  EXPECT_EQ(Row(1, 0, BoxWidth), "\xDA" + std::string(16, '\xC4') + "\xBF");
  EXPECT_EQ(Row(2, 0, BoxWidth), "\xB3  Launcher 1.0  \xB3");
  EXPECT_EQ(Attrs(2, 0, BoxWidth), "70*1 20*2 24*12 20*2 70*1");
  EXPECT_EQ(Row(3, 0, BoxWidth), "\xC0" + std::string(16, '\xC4') + "\xD9");
  EXPECT_EQ(Attrs(1, 0, BoxWidth + 2), "70*18 7F*2");
  // Shadow: two columns right from the second row, the row below from
  // the third column; the characters underneath stay.
  EXPECT_EQ(Attrs(2, BoxWidth, BoxWidth + 3), "08*2 2F*1");
  EXPECT_EQ(Attrs(4, 0, BoxWidth + 3), "7F*1 30*1 08*18 30*1");
  EXPECT_EQ(Row(4, 2, 10), "Title 02");
}

TEST_F(MenuTest, EscClosesBothLevels) {
  Platform.Key(kbAltG);
  Platform.Key(kbEsc);
  Run();
  ExpectClosed();
  EXPECT_EQ(Row(4, 0, 10), "\xBA Title 02");
  EXPECT_EQ(Attrs(4, 0, 22), "7F*1 30*21");
  EXPECT_TRUE(App.Commands.empty());
}

TEST_F(MenuTest, CommandClosesTheMenuAndIsPostedAgain) {
  Platform.Key(kbAltG);
  Platform.Key(kbF10);
  Run();
  ExpectClosed();
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestExit}));

  Platform.Key(kbAltG);
  Platform.Key(kbEnter);  // the status line's cmQuit, not the entry's binding
  EXPECT_EQ(Run(), cmQuit);
  ExpectClosed();
  // Commands was not cleared: it still holds just the first half's command, so cmQuit ended the
  // loop without being noted.
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestExit}));
}

TEST_F(MenuTest, PressOutsideClosesAndIsDropped) {
  TListViewer* list = static_cast<TListViewer*>(Window->Current);
  Platform.Key(kbAltG);
  // This cell is in row 8 of the list; a press passed on to it would move the focus off 0.
  Platform.Mouse(evMouseDown, 40, 10);
  Platform.Mouse(evMouseUp, 40, 10);
  Run();
  ExpectClosed();
  EXPECT_EQ(list->Focused, 0);
  EXPECT_TRUE(App.Commands.empty());
}

TEST_F(MenuTest, PressOnTheStatusLineWhileOpenIssuesItsCommand) {
  Platform.Key(kbAltG);
  Platform.Click(3, 24);
  Run();
  ExpectClosed();
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestExit}));
}

TEST_F(MenuTest, PressOnTheShownStatusLineOnlyClosesWithASecondStatusLine) {
  App.InitStatusLine();
  Platform.Key(kbAltG);
  Platform.Click(3, 24);
  Run();
  ExpectClosed();
  EXPECT_TRUE(App.Commands.empty());
  // The same click with the menu closed does issue the command, so the first one was spent on
  // closing.
  Platform.Click(3, 24);
  Run();
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestExit}));
}

TEST_F(MenuTest, ChoosingTheEntryPostsItsCommand) {
  auto choose = [&](auto script) {
    App.Commands.clear();
    script();
    Run();
    ExpectClosed();
    EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestMenuEntry}));
  };
  choose([&] {
    Platform.Key(kbAltG);
    Platform.Key(0x266C);  // 'l', without Alt
  });
  choose([&] {
    Platform.Click(3, 0);
    Platform.Click(5, 2);
  });
  choose([&] {
    Platform.Mouse(evMouseDown, 3, 0);
    Platform.Mouse(evMouseMove, 5, 2);
    Platform.Mouse(evMouseUp, 5, 2);
  });
}

TEST_F(MenuTest, ShortcutLetterWithTheMenuClosedDoesNothing) {
  Platform.Key(0x266C);
  Platform.Key(kbHome);
  Run();
  ExpectClosed();
  EXPECT_TRUE(App.Commands.empty());
}

TEST_F(MenuTest, ArrowsInTheDropDownKeepTheSingleEntry) {
  Platform.Key(kbAltG);
  for (std::uint16_t key : {kbDown, kbUp, kbHome, kbEnd}) Platform.Key(key);
  Run();
  EXPECT_EQ(Attrs(2, 0, BoxWidth), "70*1 20*2 24*12 20*2 70*1");
}

TEST_F(MenuTest, KeyBoundToAnEntryPostsItsCommand) {
  TRect bounds = App.GetExtent();
  bounds.B.Y = 1;
  auto* bar = new TMenuBar(
      bounds, NewMenu(NewSubMenu("~F~ile", hcNoContext,
                                 NewMenu(NewItem("~O~pen", "F3", kbF3, 300, hcNoContext)))));
  App.Insert(bar);
  // The bar is not opened first: the key bound to the entry is enough.
  Platform.Key(kbF3);
  Run();
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{300}));
}

TEST(MenuBuilders, SkipEmptyEntriesCutTextsAndTakeTheDisabledMark) {
  TMenuItem* tail = NewItem("~T~ail", "", 0, 300, hcNoContext);
  // A builder that skips its entry returns the next one, so the chain stays whole: an empty name,
  // command 0 or a null submenu gives back tail.
  EXPECT_EQ(NewItem("", "", 0, 300, hcNoContext, tail), tail);
  EXPECT_EQ(NewItem("~X~", "", 0, 0, hcNoContext, tail), tail);
  EXPECT_EQ(NewSubMenu("~S~ub", hcNoContext, nullptr, tail), tail);
  EXPECT_EQ(NewSubMenu("", hcNoContext, NewMenu(nullptr), tail), tail);

  TView::DisableCommand(100);
  TMenu* menu = NewMenu(NewItem("~" + std::string(40, 'a') + "~", "", 0, 100, hcNoContext, tail));
  // The entry is still Disabled below, as the mark is taken when the item is built. Whether a
  // command is enabled is not kept per view, so it is put back for later tests.
  TView::EnableCommand(100);
  ASSERT_NE(menu->Items, tail);
  EXPECT_EQ(menu->Items->Name.size(), MaxMenuText);
  EXPECT_TRUE(menu->Items->Disabled);
  EXPECT_FALSE(tail->Disabled);
  EXPECT_EQ(menu->Default, menu->Items);
  delete menu;
  TMenuItem* close = NewItem("~C~lose", "", 0, cmClose, hcNoContext);
  // Nothing here disabled cmClose; it is already off when the item is built.
  EXPECT_TRUE(close->Disabled);
  delete close;
}
