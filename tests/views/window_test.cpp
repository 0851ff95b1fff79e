/*
 * Drives the dialog window by mouse and keys and compares the resulting cells, origin and
 * ownership. Mouse positions and Row, Attrs and Cell use screen coordinates, while Origin counts
 * from the desktop, which begins one row lower, under the menu bar. The window keeps its position
 * between Run calls within a test.
 */
#include "view_fixture.h"

TEST_F(ViewTest, DraggingTheTopBorderMovesTheWindowAndRepaintsBehind) {
  Fill(30);
  AddList();
  Platform.Mouse(evMouseDown, 20, 1);
  Platform.Mouse(evMouseMove, 25, 4);
  Run();
  // Still held: single lines in the icon colour.
  EXPECT_EQ(Window->Origin, (TPoint{5, 3}));
  EXPECT_EQ(Cell(5, 4).Char, 0xDA);
  EXPECT_EQ(Cell(5, 4).Attr, 0x7A);
  EXPECT_EQ(Row(2), std::string(80, '\xB0'));  // left bare, desktop again
  EXPECT_EQ(Row(5, 0, 5), std::string(5, '\xB0'));
  EXPECT_EQ(Row(5, 6, 15), " Title 00");

  Platform.Mouse(evMouseDown, 25, 4);
  Platform.Mouse(evMouseMove, 26, 4);
  Platform.Mouse(evMouseUp, 26, 4);
  Run();
  EXPECT_EQ(Window->Origin, (TPoint{6, 3}));
  EXPECT_EQ(Cell(6, 4).Char, 0xC9);
  EXPECT_EQ(Cell(6, 4).Attr, 0x7F);
  EXPECT_EQ(Row(5, 0, 6), std::string(6, '\xB0'));
  EXPECT_EQ(Attrs(5, 0, 6), "71*6");
  EXPECT_EQ(Row(0), "  Games" + std::string(73, ' '));
}

TEST_F(ViewTest, DragKeepsTheTopLeftInsideTheDesktop) {
  AddList();
  Platform.Mouse(evMouseDown, 20, 1);
  Platform.Mouse(evMouseMove, 79, 24);
  Run();
  // The pointer moved by 59 columns and 23 rows, but the desktop's last row is 22, so Y stops
  // there.
  EXPECT_EQ(Window->Origin, (TPoint{59, 22}));
  Platform.Mouse(evMouseDown, 79, 23);
  Platform.Mouse(evMouseMove, 0, 0);
  Platform.Mouse(evMouseUp, 0, 0);
  Run();
  EXPECT_EQ(Window->Origin, (TPoint{0, 0}));
}

TEST_F(ViewTest, ShadowDarkensTheCellsItCovers) {
  auto* small = new TDialog({10, 5, 30, 10}, "S");
  Desktop->Insert(small);
  // Desktop row 5 is screen row 6: the shadow's right strip starts a row
  // below the window's top; the bottom strip is two cells in.
  EXPECT_EQ(Attrs(6, 29, 33), "7F*1 71*3");
  EXPECT_EQ(Attrs(7, 29, 33), "7F*1 08*2 71*1");
  // Columns 12 to 31 are shadow: the window's 20 columns, 10 to 29, shifted right by two.
  EXPECT_EQ(Attrs(11, 10, 33), "71*2 08*20 71*1");
  EXPECT_EQ(Cell(30, 7).Char, 0xB0);
}

TEST_F(ViewTest, InsertingIntoTheShownWindowRepaintsItFromItsImage) {
  Fill(30);
  AddList();
  // Flushing clears the drawn marks left by the set-up, so what Drawn reports below comes from the
  // second AddList alone.
  Platform.Flush();
  AddList();
  TScreenBuffer& screen = Platform.Screen();
  for (int y = 1; y < 24; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_TRUE(screen.Drawn(x, y)) << x << "," << y;
  for (int x = 0; x < 80; ++x) {
    EXPECT_FALSE(screen.Drawn(x, 0));
    EXPECT_FALSE(screen.Drawn(x, 24));
  }
  EXPECT_EQ(Row(1, 36, 43), " GAMES ");
}

TEST_F(ViewTest, WithoutAnImageOnlyTheInsertedViewIsDrawn) {
  Window->Options &= ~ofBuffered;
  Fill(30);
  AddList();
  Platform.Flush();
  AddList();
  TScreenBuffer& screen = Platform.Screen();
  EXPECT_FALSE(screen.Drawn(10, 1));  // the frame
  EXPECT_TRUE(screen.Drawn(10, 2));   // the list
  EXPECT_EQ(Row(2, 1, 10), " Title 00");
}

TEST_F(ViewTest, CloseIconValidatesAndRemovesTheWindow) {
  TNotingList* list = AddList();
  EXPECT_EQ(Row(1, 2, 5), "[\xFE]");
  Platform.Click(3, 1);
  Run();
  // TearDown reads Window->Owner, so a pointer to the deleted window must not outlive the test
  // body.
  Window = nullptr;  // deleted by Close
  EXPECT_EQ(ValidOrder, (std::vector<const TView*>{list}));
  EXPECT_EQ(Desktop->First, Desktop->Background);
  EXPECT_EQ(Row(1), std::string(80, '\xB0'));
}

TEST_F(ViewTest, CloseIconKeepsTheWindowWhenAViewRefuses) {
  AddList();
  // Refuses once and would accept a second time, so the window stays only if closing gives up
  // after a single refusal.
  Window->Insert(new TRefuser(1));
  Platform.Click(3, 1);
  Run();
  EXPECT_EQ(Window->Owner, Desktop);
  EXPECT_EQ(Row(1, 2, 5), "[\xFE]");
}

TEST_F(ViewTest, EscInTheDialogBecomesCancel) {
  AddList();
  Platform.Key(kbEsc);
  EXPECT_EQ(Run(), 0);
  // The dialog was inserted, not run modally, so cmCancel ends no loop and travels on to the
  // application, which records it.
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmCancel}));
  EXPECT_EQ(Window->Owner, Desktop);
}

TEST_F(ViewTest, AltNumberSelectsNoWindowWithoutNumber) {
  AddList();
  Platform.Key(0x7800);  // Alt+1
  Run();
  EXPECT_EQ(Desktop->Current, Window);
  EXPECT_TRUE(App.Commands.empty());
}
