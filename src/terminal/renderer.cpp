#include "terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "runtime/cp437.h"
#include "terminal/cursor_moves.h"

namespace {

class TRenderer {
 public:
  TRenderer(const TScreenBuffer& model, TTerminalImage& shown)
      : Model(model),
        Shown(shown),
        Width(std::min(model.Width(), shown.Width)),
        Height(std::min(model.Height(), shown.Height)) {}

  void SendCells() {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (Model.Drawn(x, y) && !Shown.Shows(x, y, Model.At(x, y))) SendCell(x, y);
  }

  void PlaceCursor() {
    TPoint where = Model.CursorPos();
    where.X = std::clamp(where.X, 0, Shown.Width - 1);
    where.Y = std::clamp(where.Y, 0, Shown.Height - 1);
    if (!Shown.CursorKnown || !(Shown.Cursor == where)) Move(where.X, where.Y);
    int shown = Model.CursorVisible() ? 1 : 0;
    if (Shown.CursorShown != shown) Out += shown ? "\x1b[?25h" : "\x1b[?25l";
    Shown.CursorShown = shown;
  }

  std::string Take() { return std::move(Out); }

 private:
  void SendCell(int x, int y) {
    TPoint& cursor = Shown.Cursor;
    // After the last column the wrap carries a run on to the next row.
    bool continues =
        Shown.CursorKnown && ((cursor.X == x && cursor.Y == y) ||
                              (cursor.X == Shown.Width && x == 0 && cursor.Y + 1 == y));
    if (!continues) Move(x, y);
    TCell cell = Model.At(x, y);
    SetAttr(cell.Attr);
    Out += Cp437Utf8(cell.Char);
    Shown.Set(x, y, cell);
    cursor = {x + 1, y};
  }

  void Move(int x, int y) {
    std::string move = CursorMove(Shown, x, y);
    std::string rewrite;
    // Rewriting cells the terminal already shows may beat a move over them.
    if (RewriteGap(x, y, move.size(), rewrite)) move = std::move(rewrite);
    Out += move;
    Shown.Cursor = {x, y};
    Shown.CursorKnown = true;
  }

  bool RewriteGap(int x, int y, std::size_t limit, std::string& bytes) const {
    TPoint from = Shown.Cursor;
    if (!Shown.CursorKnown || from.Y != y || from.X >= x) return false;
    for (int gap = from.X; gap < x; ++gap) {
      TCell cell = Model.At(gap, y);
      if (!Shown.Shows(gap, y, cell) || cell.Attr != Shown.Attr) return false;
      bytes += Cp437Utf8(cell.Char);
      if (bytes.size() >= limit) return false;
    }
    return true;
  }

  void SetAttr(std::uint8_t attr) {
    if (Shown.Attr == attr) return;
    int fg = SgrForeground(attr & 0x0F);
    int bg = SgrBackground(attr >> 4);
    if (Shown.Attr < 0) {
      // The pen may hold anything a child left (bold, reverse): reset it.
      Out += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
    } else if ((Shown.Attr & 0xF0) == (attr & 0xF0)) {
      Out += "\x1b[" + std::to_string(fg) + "m";
    } else if ((Shown.Attr & 0x0F) == (attr & 0x0F)) {
      Out += "\x1b[" + std::to_string(bg) + "m";
    } else {
      Out += "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
    }
    Shown.Attr = attr;
  }

  const TScreenBuffer& Model;
  TTerminalImage& Shown;
  int Width;
  int Height;
  std::string Out;
};

}  // namespace

std::string Render(TScreenBuffer& model, TTerminalImage& shown) {
  TRenderer renderer(model, shown);
  renderer.SendCells();
  renderer.PlaceCursor();
  model.ClearDrawn();
  return renderer.Take();
}
