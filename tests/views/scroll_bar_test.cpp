/*
 * Draws a scroll bar one column wide and one of 6 x 2 cells, and checks their direction, thumb
 * place and change broadcasts.
 */
#include "view_fixture.h"

TEST_F(ViewTest, ScrollBarIsVerticalOnlyWhenOneColumnWide) {
  auto* spy = new TBroadcastSpy;
  auto* vertical = new TScrollBar({0, 0, 1, 5});
  auto* horizontal = new TScrollBar({2, 0, 8, 2});
  for (TView* view :
       {static_cast<TView*>(spy), static_cast<TView*>(vertical), static_cast<TView*>(horizontal)})
    Desktop->Insert(view);
  vertical->SetParams(10, 0, 10, 1, 1);
  horizontal->SetParams(-3, 0, 10, 1, 1);  // clamped to 0: no change, no broadcast
  EXPECT_EQ(horizontal->Value, 0);
  EXPECT_EQ(spy->Seen, (std::vector<std::uint16_t>{cmScrollBarChanged}));

  std::string column;
  // The desktop starts at screen row 1.
  for (int y = 1; y < 6; ++y) column += static_cast<char>(Cell(0, y).Char);
  // Value 10 of 0..10 puts the thumb in the last of three track cells.
  EXPECT_EQ(column, "\x1E\xB1\xB1\xFE\x1F");
  EXPECT_EQ(Row(1, 2, 8), "\x11\xFE\xB1\xB1\xB1\x10");
  EXPECT_EQ(Row(2, 2, 8), "\x11\xFE\xB1\xB1\xB1\x10");
}
