// Bytes the renderer sends for a launcher-like 80x25 screen: the first frame
// against a plain left-to-right write, and a 40-cell highlight moving one
// row down; in UTF-8 with sixteen and with 24-bit colours, and on an ASCII
// terminal with DEC line drawing.
#include <cstdio>
#include <string>

#include "terminal/renderer.h"
#include "terminal/terminal_kind.h"

namespace {

constexpr int Width = 80;
constexpr int Height = 25;

void Text(TScreenBuffer& screen, int x, int y, const std::string& text, std::uint8_t attr) {
  for (char c : text) screen.Put(x++, y, TCell{static_cast<std::uint8_t>(c), attr});
}

// Menu bar, a framed two-column list of titles and the status line.
void DrawScreen(TScreenBuffer& screen, int highlightRow) {
  Text(screen, 0, 0, std::string(Width, ' '), 0x70);
  Text(screen, 1, 0, " Games ", 0x70);
  for (int y = 1; y < Height - 1; ++y) {
    bool edge = y == 1 || y == Height - 2;
    screen.Put(0, y, TCell{static_cast<std::uint8_t>(edge ? (y == 1 ? 201 : 200) : 186), 0x7F});
    screen.Put(Width - 1, y,
               TCell{static_cast<std::uint8_t>(edge ? (y == 1 ? 187 : 188) : 186), 0x7F});
    for (int x = 1; x < Width - 1; ++x) {
      if (edge) {
        screen.Put(x, y, TCell{205, 0x7F});
        continue;
      }
      int column = (x - 1) / 40;
      bool highlight = y == highlightRow && column == 0 && x - 1 < 39;
      screen.Put(x, y, TCell{' ', static_cast<std::uint8_t>(highlight ? 0x2F : 0x30)});
      if ((x - 1) % 40 == 39) screen.Put(x, y, TCell{179, 0x31});
    }
    if (!edge) {
      std::uint8_t attr = y == highlightRow ? 0x2F : 0x30;
      Text(screen, 2, y, "Title of game number " + std::to_string(y), attr);
      Text(screen, 42, y, "Another game " + std::to_string(y + 21), 0x30);
    }
  }
  Text(screen, 0, 1, "\xC9\xCD[\xFE]", 0x7F);
  Text(screen, 36, 1, " GAMES ", 0x7F);
  Text(screen, 0, Height - 1, std::string(Width, ' '), 0x70);
  Text(screen, 0, Height - 1, " F10 Exit  Enter Start game ", 0x70);
}

// Glyph bytes of every cell plus the full SGR at every change of colour.
std::size_t PlainWriteBytes(const TScreenBuffer& screen, const TTerminalKind& kind) {
  std::size_t bytes = 0;
  int attr = -1;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      TCell cell = screen.At(x, y);
      if (cell.Attr != attr) bytes += SgrForAttribute(cell.Attr, kind.Colours).size();
      attr = cell.Attr;
      bytes += kind.Glyphs[cell.Char].Length;
    }
  return bytes;
}

struct TFigures {
  std::size_t First;
  std::size_t Plain;
  std::size_t Move;
};

TFigures Measure(const TTerminalKind& kind) {
  TScreenBuffer screen(Width, Height);
  TTerminalImage shown(Width, Height);
  DrawScreen(screen, 5);
  TFigures figures;
  figures.Plain = PlainWriteBytes(screen, kind);
  figures.First = Render(screen, shown, kind).size();
  // The highlight spans 39 cells of entry colour and the divider: 40 cells.
  DrawScreen(screen, 6);
  figures.Move = Render(screen, shown, kind).size();
  return figures;
}

// Prints one terminal's figures; true when they meet the targets.
bool Report(const char* name, const TTerminalKind& kind, std::size_t moveTarget) {
  TFigures figures = Measure(kind);
  double ratio = static_cast<double>(figures.First) / static_cast<double>(figures.Plain);
  std::printf("%s: first frame %zu bytes, plain write %zu bytes, ratio %.3f (target <= 1.3)\n",
              name, figures.First, figures.Plain, ratio);
  std::printf("%s: highlight one row down %zu bytes (target <= %zu)\n", name, figures.Move,
              moveTarget);
  return ratio <= 1.3 && figures.Move <= moveTarget;
}

}  // namespace

int main() {
  TTerminalKind sixteen;
  TTerminalKind trueColour;
  trueColour.Colours = TColourMode::TrueColour;
  TTerminalKind ascii;
  ascii.Glyphs = TGlyphEncoding::ForCodeset(ProbeCodeset("ANSI_X3.4-1968"));
  // A move changes the pen four times; each 24-bit change carries up to
  // 16 bytes more than a sixteen-colour one.
  bool ok = Report("UTF-8, sixteen colours", sixteen, 110);
  ok = Report("UTF-8, 24-bit colour", trueColour, 110 + 4 * 16) && ok;
  ok = Report("ASCII with line drawing, sixteen colours", ascii, 110) && ok;
  std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
  return ok ? 0 : 1;
}
