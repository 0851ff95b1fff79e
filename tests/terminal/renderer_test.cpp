#include "terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "runtime/cp437.h"

namespace {

// A 4x2 screen that the terminal shows in full after the first render.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : Model(4, 2), Shown(4, 2) { Render(Model, Shown); }
  TScreenBuffer Model;
  TTerminalImage Shown;
};

TEST(Renderer, FirstFrameWritesEveryCellInOneRunThroughTheWrap) {
  TScreenBuffer model(4, 2);
  TTerminalImage shown(4, 2);
  model.Put(3, 1, TCell{'Z', 0x07});
  // The last cell leaves a pending wrap; the cursor move home cancels it.
  EXPECT_EQ(Render(model, shown), "\x1b[H\x1b[0;37;40m       Z\x1b[H\x1b[?25l");
}

TEST_F(RendererTest, SendsOnlyDrawnCellsThatDiffer) {
  EXPECT_EQ(Render(Model, Shown), "");
  Model.Put(1, 0, TCell{' ', 0x07});  // drawn, but the terminal shows it
  EXPECT_EQ(Render(Model, Shown), "");
}

TEST_F(RendererTest, ChoosesShortMovesAndColourChanges) {
  struct TCase {
    std::vector<std::pair<TPoint, TCell>> Cells;
    std::string Bytes;
  } cases[] = {
      {{{{2, 1}, {'X', 0x07}}}, "\x1b[3G\nX\x1b[H"},  // column and line feed
      {{{{1, 0}, {' ', 0x1F}}}, " \x1b[97;44m \r"},   // rewriting one cell beats a move
      {{{{0, 0}, {'a', 0x0F}}, {{1, 0}, {'b', 0x1F}}},
       "\x1b[97ma\x1b[44mb\r"},  // one half of the pen at a time
      {{{{3, 0}, {'c', 0x07}}, {{0, 1}, {'d', 0x07}}},
       "   cd\x1b[H"},  // rewriting beats CHA; the run goes on across the wrap
      {{{{0, 1}, {0xB3, 0x4E}}}, "\n\x1b[93;41m\xe2\x94\x82\x1b[H"},  // glyph 179 as U+2502
  };
  for (const TCase& c : cases) {
    TScreenBuffer model(4, 2);
    TTerminalImage shown(4, 2);
    Render(model, shown);
    for (const auto& [where, cell] : c.Cells) model.Put(where.X, where.Y, cell);
    EXPECT_EQ(Render(model, shown), c.Bytes) << testing::PrintToString(c.Bytes);
  }
}

TEST_F(RendererTest, ColoursAreExplicitAndNeverBold) {
  struct TCase {
    std::uint8_t Attr;
    const char* Pen;
  } cases[] = {{0x0C, "\x1b[0;91;40m"},
               {0x70, "\x1b[0;30;47m"},
               {0x8F, "\x1b[0;97;100m"},
               {0x36, "\x1b[0;33;46m"},
               {0x19, "\x1b[0;94;44m"}};
  for (const TCase& c : cases) {
    TScreenBuffer model(1, 1);
    TTerminalImage shown(1, 1);
    model.Put(0, 0, TCell{'x', c.Attr});
    EXPECT_EQ(Render(model, shown), std::string("\x1b[H") + c.Pen + "x\r\x1b[?25l") << int(c.Attr);
  }
}

TEST_F(RendererTest, AfterForgetDrawnCellsGoInFullAndOthersStay) {
  Shown.Forget();
  Model.Put(1, 1, TCell{' ', 0x07});
  EXPECT_EQ(Render(Model, Shown), "\x1b[2;2H\x1b[0;37;40m \x1b[H\x1b[?25l");
}

TEST_F(RendererTest, CursorIsPlacedAndShownOnlyOnChange) {
  Model.SetCursor({2, 1}, true);
  EXPECT_EQ(Render(Model, Shown), "\x1b[3G\n\x1b[?25h");
  EXPECT_EQ(Render(Model, Shown), "");
  Model.SetCursor({2, 1}, false);
  EXPECT_EQ(Render(Model, Shown), "\x1b[?25l");
}

TEST(Renderer, CellsOutsideASmallerTerminalAreNotSent) {
  TScreenBuffer model(4, 2);
  TTerminalImage shown(2, 1);
  EXPECT_EQ(Render(model, shown), "\x1b[H\x1b[0;37;40m  \r\x1b[?25l");
}

// The terminal's colour index of a PC colour (the low nibble).
int AnsiIndex(int pcColour) {
  static constexpr int Index[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return Index[pcColour & 0x0F];
}

// Random frames rendered into libvterm must show exactly the model, glyphs
// and colours, whatever moves, rewrites, wraps and colour changes the
// renderer picked; also after a forget.
TEST(Renderer, TerminalShowsTheModelAfterRandomFrames) {
  constexpr int Width = 20, Height = 6;
  VTerm* vt = vterm_new(Height, Width);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  TScreenBuffer model(Width, Height);
  TTerminalImage shown(Width, Height);
  std::mt19937 random(7);
  for (int frame = 0; frame < 300; ++frame) {
    int changes = static_cast<int>(random() % 12);
    for (int i = 0; i < changes; ++i) {
      int x = static_cast<int>(random() % Width), y = static_cast<int>(random() % Height);
      int run = static_cast<int>(random() % 8) + 1;
      static constexpr std::uint8_t Attrs[] = {0x30, 0x30, 0x1F, 0x3E, 0x07};
      TCell cell{static_cast<std::uint8_t>(random() % 256), Attrs[random() % 5]};
      for (int k = 0; k < run; ++k) model.Put(x + k, y, cell);
    }
    if (frame % 50 == 49) {
      shown.Forget();
      model.MarkAllDrawn();
    }
    model.SetCursor({static_cast<int>(random() % Width), static_cast<int>(random() % Height)},
                    false);
    std::string bytes = Render(model, shown);
    vterm_input_write(vt, bytes.data(), bytes.size());
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
        TCell want = model.At(x, y);
        ASSERT_EQ(cell.chars[0], Cp437CodePoint(want.Char))
            << "frame " << frame << " at " << x << "," << y;
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.bg));
        ASSERT_EQ(cell.fg.indexed.idx, AnsiIndex(want.Attr))
            << "frame " << frame << " at " << x << "," << y;
        ASSERT_EQ(cell.bg.indexed.idx, AnsiIndex(want.Attr >> 4))
            << "frame " << frame << " at " << x << "," << y;
        ASSERT_FALSE(cell.attrs.bold);
      }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
    ASSERT_EQ(cursor.col, model.CursorPos().X);
    ASSERT_EQ(cursor.row, model.CursorPos().Y);
  }
  vterm_free(vt);
}

}  // namespace
