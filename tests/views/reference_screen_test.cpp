/*
 * Compares the drawn screen with fixed rows, as text and as runs of attributes, where 70*2 stands
 * for two cells of 70. Most tests only build the fixture's window and list and read the result.
 * Two also run the loop, to count flushes and to see that a refused end keeps it going.
 */
#include "view_fixture.h"

namespace {
std::string Pad(std::string text, std::size_t width) {
  // Longer text is cut to the width as well.
  text.resize(width, ' ');
  return text;
}
std::string Repeat(char c, int count) {
  return std::string(count, c);
}
}  // namespace

TEST_F(ViewTest, ConstructionDrawsBarDesktopAndStatusLineFrontToBack) {
  EXPECT_EQ(App.First, MenuBar);
  EXPECT_EQ(App.First->Next, StatusLine);
  EXPECT_EQ(App.Last, Desktop);
  EXPECT_EQ(App.Current, Desktop);
  EXPECT_EQ(Platform.Flushes(), 1);
  EXPECT_EQ(Row(12), Repeat('\xB0', 80));
  EXPECT_EQ(Attrs(12), "71*80");
  Run();  // no input: the screen is flushed before the wait
  EXPECT_EQ(Platform.Flushes(), 2);
}

TEST_F(ViewTest, ModalLoopGoesOnWhileAViewRefusesTheEndState) {
  AddList();
  // Refuses the end once, counting Refusals down to 0, so the second Enter gets through.
  auto* refuser = new TRefuser(1);
  Window->Insert(refuser);
  Platform.Key(kbEnter);
  EXPECT_EQ(Run(), 0);  // refused: the loop went on until the script ran out
  EXPECT_EQ(refuser->Refusals, 0);
  Platform.Key(kbEnter);
  EXPECT_EQ(Run(), cmQuit);
}

TEST_F(ViewTest, ReferenceScreenCellsAndAttributes) {
  Fill(30);
  AddList();

  EXPECT_EQ(Row(0), Pad("  Games", 80));
  EXPECT_EQ(Attrs(0), "70*2 74*1 70*77");

  std::string top = "\xC9\xCD[\xFE]" + Repeat('\xCD', 31) + " GAMES " + Repeat('\xCD', 36) + "\xBB";
  EXPECT_EQ(Row(1), top);
  EXPECT_EQ(Attrs(1), "7F*3 7A*1 7F*76");

  // Entry 0 (focused) on the left, entry 21 on the right; 38 title cells on
  // the left and 37 on the right, the right divider cut off.
  EXPECT_EQ(Row(2), "\xBA" + Pad(" Title 00", 39) + "\xB3" + Pad(" Title 21", 38) + "\xBA");
  EXPECT_EQ(Attrs(2), "7F*1 2F*39 31*1 30*38 7F*1");
  EXPECT_EQ(Attrs(3), "7F*1 30*39 31*1 30*38 7F*1");
  // Row 11 holds entry 9; its right neighbour would be entry 30, one past the last title.
  EXPECT_EQ(Row(11), "\xBA" + Pad(" Title 09", 39) + "\xB3" + Pad("", 38) + "\xBA");
  EXPECT_EQ(Row(22), "\xBA" + Pad(" Title 20", 39) + "\xB3" + Pad("", 38) + "\xBA");

  EXPECT_EQ(Row(23), "\xC8" + Repeat('\xCD', 78) + "\xBC");
  EXPECT_EQ(Attrs(23), "7F*80");

  EXPECT_EQ(Row(24), Pad(" F10 Exit  Enter Start game ", 80));
  EXPECT_EQ(Attrs(24), "70*1 74*3 70*7 74*5 70*64");
}

TEST_F(ViewTest, LongTitlesAreCutPerColumn) {
  std::string left(60, 'L');
  std::string right(60, 'R');
  // These 21 titles fill the left column, which puts the R title at the top of the right one.
  for (int i = 0; i < 21; ++i) Titles.Insert(left + Title(i));
  Titles.Insert(right);
  AddList();
  EXPECT_EQ(Row(2, 1, 41), " " + left.substr(0, 38) + "\xB3");
  EXPECT_EQ(Row(2, 41, 80), " " + right.substr(0, 37) + "\xBA");
}

TEST_F(ViewTest, EmptyListShowsBlankColumnsAndNoHighlight) {
  TNotingList* list = AddList();
  EXPECT_EQ(list->Range, 0);
  EXPECT_EQ(Row(2), "\xBA" + Pad("", 39) + "\xB3" + Pad("", 38) + "\xBA");
  // Focus 0 has no entry to mark, so the row stays in 30 instead of 2F.
  EXPECT_EQ(Attrs(2), "7F*1 30*39 31*1 30*38 7F*1");
}
