#include "terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "runtime/strings/cp437.h"

namespace {

const TTerminalKind Utf8;

// An ASCII terminal (the C locale) with 24-bit colour.
TTerminalKind AsciiTrueColour() {
  TTerminalKind kind;
  kind.Glyphs = TGlyphEncoding::ForCodeset(ProbeCodeset("ANSI_X3.4-1968"));
  kind.Colours = TColourMode::TrueColour;
  return kind;
}

// A 4x2 screen that the terminal shows in full after the first render.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : Model(4, 2), Shown(4, 2) { Render(Model, Shown, Utf8); }
  TScreenBuffer Model;
  TTerminalImage Shown;
};

TEST(Renderer, FirstFrameWritesEveryCellInOneRunThroughTheWrap) {
  TScreenBuffer model(4, 2);
  TTerminalImage shown(4, 2);
  model.Put(3, 1, TCell{'Z', 0x07});
  // The last cell leaves a pending wrap; the cursor move home cancels it.
  EXPECT_EQ(Render(model, shown, Utf8), "\x1b[H\x1b[0;37;40m\x0f       Z\x1b[H\x1b[?25l");
}

TEST_F(RendererTest, SendsOnlyDrawnCellsThatDiffer) {
  EXPECT_EQ(Render(Model, Shown, Utf8), "");
  Model.Put(1, 0, TCell{' ', 0x07});  // drawn, but the terminal shows it
  EXPECT_EQ(Render(Model, Shown, Utf8), "");
}

TEST_F(RendererTest, ChoosesShortMovesAndColourChanges) {
  struct TCase {
    std::vector<std::pair<TPoint, TCell>> Cells;
    std::string Bytes;
  } cases[] = {
      {{{{2, 1}, {'X', 0x07}}}, "\x1b[3G\nX\x1b[H"},  // column and line feed
      {{{{1, 0}, {' ', 0x1F}}}, " \x1b[97;44m \r"},   // rewriting one cell beats a move
      {{{{0, 0}, {'A', 0x0F}}, {{1, 0}, {'B', 0x1F}}},
       "\x1b[97mA\x1b[44mB\r"},  // one half of the pen at a time
      {{{{0, 0}, {'A', 0x0F}}, {{1, 0}, {'B', 0x07}}},
       "\x1b[97mA\x1b[22;37mB\r"},  // dark after bright: normal intensity first
      {{{{3, 0}, {'C', 0x07}}, {{0, 1}, {'D', 0x07}}},
       "   CD\x1b[H"},  // rewriting beats CHA; the run goes on across the wrap
      {{{{0, 1}, {0xB3, 0x4E}}}, "\n\x1b[93;41m\xe2\x94\x82\x1b[H"},  // glyph 179 as U+2502
  };
  for (const TCase& c : cases) {
    TScreenBuffer model(4, 2);
    TTerminalImage shown(4, 2);
    Render(model, shown, Utf8);
    for (const auto& [where, cell] : c.Cells) model.Put(where.X, where.Y, cell);
    EXPECT_EQ(Render(model, shown, Utf8), c.Bytes) << testing::PrintToString(c.Bytes);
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
    model.Put(0, 0, TCell{'X', c.Attr});
    EXPECT_EQ(Render(model, shown, Utf8), std::string("\x1b[H") + c.Pen + "\x0fX\r\x1b[?25l")
        << int(c.Attr);
  }
}

TEST_F(RendererTest, AfterForgetDrawnCellsGoInFullAndOthersStay) {
  Shown.Forget();
  Model.Put(1, 1, TCell{' ', 0x07});
  EXPECT_EQ(Render(Model, Shown, Utf8), "\x1b[2;2H\x1b[0;37;40m\x0f \x1b[H\x1b[?25l");
}

TEST_F(RendererTest, CursorIsPlacedAndShownOnlyOnChange) {
  Model.SetCursor({2, 1}, true);
  EXPECT_EQ(Render(Model, Shown, Utf8), "\x1b[3G\n\x1b[?25h");
  EXPECT_EQ(Render(Model, Shown, Utf8), "");
  Model.SetCursor({2, 1}, false);
  EXPECT_EQ(Render(Model, Shown, Utf8), "\x1b[?25l");
}

TEST(Renderer, CellsOutsideASmallerTerminalAreNotSent) {
  TScreenBuffer model(4, 2);
  TTerminalImage shown(2, 1);
  EXPECT_EQ(Render(model, shown, Utf8), "\x1b[H\x1b[0;37;40m\x0f  \r\x1b[?25l");
}

// What libvterm shows for a DEC special graphics byte.
char32_t DecGraphicsShown(char byte) {
  switch (byte) {
    case 'x': return U'\u2502';
    case 'q': return U'\u2500';
    case 'l': return U'\u250C';
    case 'k': return U'\u2510';
    case 'm': return U'\u2514';
    case 'j': return U'\u2518';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'v': return U'\u2534';
    case 'w': return U'\u252C';
    case 'n': return U'\u253C';
    case 'a': return U'\u2592';
    case '`': return U'\u25C6';
    case '~': return U'\u00B7';
    case '}': return U'\u00A3';
    case '{': return U'\u03C0';
    case 'g': return U'\u00B1';
    case 'z': return U'\u2A7E';
    case 'y': return U'\u2A7D';
    case 'f': return U'\u00B0';
    default: return 0;
  }
}

// The character a cell must show: its glyph in UTF-8, else the ASCII or
// line-drawing byte its glyph went out as.
char32_t Expected(const TTerminalKind& kind, std::uint8_t byte, bool utf8) {
  if (utf8) return Cp437CodePoint(byte);
  const TGlyph& glyph = kind.Glyphs[byte];
  if (glyph.LineDrawing) return DecGraphicsShown(glyph.Bytes[0]);
  return static_cast<unsigned char>(glyph.Bytes[0]);
}

constexpr std::uint32_t VgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr int PcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour libvterm shows, as 0xRRGGBB for 24-bit colour or the palette
// index plus 0x1000000.
std::uint32_t Shown(const VTermColor& colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) return 0x1000000 + colour.indexed.idx;
  return static_cast<std::uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

std::uint32_t Wanted(std::uint8_t colour, TColourMode mode) {
  if (mode == TColourMode::TrueColour) return VgaRgb[colour];
  return 0x1000000 + PcToAnsi[colour & 7] + (colour & 8);
}

// Random frames of random glyphs and attributes rendered into libvterm must
// show exactly the model, whatever moves, wraps, colour changes and
// character set switches the renderer picked; also after a forget, with the
// terminal left shifted out and G1 changed, as a child may leave it.
void CheckRandomFrames(const TTerminalKind& kind, bool utf8) {
  constexpr int Width = 20, Height = 6;
  VTerm* vt = vterm_new(Height, Width);
  vterm_set_utf8(vt, utf8 ? 1 : 0);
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
      TCell cell{static_cast<std::uint8_t>(random() % 256),
                 static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : 0x30)};
      for (int k = 0; k < run; ++k) model.Put(x + k, y, cell);
    }
    if (frame % 50 == 49) {
      vterm_input_write(vt, "\x1b)B\x0e", 4);
      shown.Forget();
      model.MarkAllDrawn();
    }
    model.SetCursor({static_cast<int>(random() % Width), static_cast<int>(random() % Height)},
                    false);
    std::string bytes = Render(model, shown, kind);
    vterm_input_write(vt, bytes.data(), bytes.size());
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
        TCell want = model.At(x, y);
        ASSERT_EQ(cell.chars[0], Expected(kind, want.Char, utf8))
            << "frame " << frame << " at " << x << "," << y;
        ASSERT_EQ(Shown(cell.fg), Wanted(want.Attr & 0x0F, kind.Colours))
            << "frame " << frame << " at " << x << "," << y;
        ASSERT_EQ(Shown(cell.bg), Wanted(want.Attr >> 4, kind.Colours))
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

TEST(Renderer, TerminalShowsTheModelAfterRandomFrames) {
  CheckRandomFrames(Utf8, true);
}

TEST(Renderer, AsciiTerminalWithTrueColourShowsTheModelAfterRandomFrames) {
  CheckRandomFrames(AsciiTrueColour(), false);
}

// G1 holds the DEC set and is shifted out only around line-drawing glyphs:
// on the Linux console even "0" and "-" would read as graphics there.
TEST(Renderer, LineDrawingIsShiftedOutThroughG1OnlyAroundItsGlyphs) {
  TTerminalKind kind = AsciiTrueColour();
  kind.Colours = TColourMode::Sixteen;
  TScreenBuffer model(6, 1);
  TTerminalImage shown(6, 1);
  const std::uint8_t row[] = {0xC9, 0xCD, '0', 0xB3, '-', 'b'};
  for (int x = 0; x < 6; ++x) model.Put(x, 0, TCell{row[x], 0x07});
  EXPECT_EQ(Render(model, shown, kind),
            "\x1b[H\x1b[0;37;40m\x1b)0\x0elq\x0f"
            "0\x0ex\x0f-b\r\x1b[?25l");
  // A gap holding line glyphs is not rewritten while shifted in.
  model.Put(0, 0, TCell{'G', 0x07});
  model.Put(4, 0, TCell{'a', 0x07});
  EXPECT_EQ(Render(model, shown, kind), "G\x1b[5Ga\r");
  // After a child G1 and the shift are designated again.
  shown.Forget();
  model.Put(3, 0, TCell{0xB3, 0x07});
  EXPECT_EQ(Render(model, shown, kind), "\x1b[1;4H\x1b[0;37;40m\x1b)0\x0ex\x0f\r\x1b[?25l");
  shown.Forget();
  model.Put(2, 0, TCell{'0', 0x07});
  EXPECT_EQ(Render(model, shown, kind),
            "\x1b[1;3H\x1b[0;37;40m\x0f"
            "0\r\x1b[?25l");
}

TEST_F(RendererTest, TrueColourSendsOnlyTheChangedHalf) {
  TTerminalKind kind;
  kind.Colours = TColourMode::TrueColour;
  TScreenBuffer model(2, 1);
  TTerminalImage shown(2, 1);
  model.Put(0, 0, TCell{' ', 0x30});
  model.Put(1, 0, TCell{' ', 0x3E});
  EXPECT_EQ(Render(model, shown, kind),
            "\x1b[H\x1b[0;38;2;0;0;0;48;2;0;170;170m\x0f \x1b[38;2;255;255;85m \r\x1b[?25l");
  model.Put(1, 0, TCell{' ', 0x2E});
  EXPECT_EQ(Render(model, shown, kind), "\x1b[C\x1b[48;2;0;170;0m \r");
}

}  // namespace
