#include "terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "terminal/control_sequences.h"
#include "terminal/cursor_moves.h"

namespace {

class TRenderer {
 public:
  TRenderer(const TScreenBuffer& model, TTerminalImage& shown, const TTerminalKind& kind)
      : Model(model),
        Shown(shown),
        Kind(kind),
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
    if (Shown.CursorShown != shown) Out += shown ? Vt::ShowCursor : Vt::HideCursor;
    Shown.CursorShown = shown;
  }

  // Between frames the terminal stays shifted in, so that what comes next
  // (console text, a child, the shell after the end) reads as text.
  void LeaveLineDrawing() { Out += LeaveGraphics(Shown.CharSets); }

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
    const TGlyph& glyph = Kind.Glyphs[cell.Char];
    Out += SelectCharSet(glyph, Shown.CharSets);
    Out.append(glyph.Bytes, glyph.Length);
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
      const TGlyph& glyph = Kind.Glyphs[cell.Char];
      TCharSets sets = Shown.CharSets;
      if (!SelectCharSet(glyph, sets).empty()) return false;
      bytes.append(glyph.Bytes, glyph.Length);
      if (bytes.size() >= limit) return false;
    }
    return true;
  }

  // Only the half of the pen that changes goes out; an unknown pen may hold
  // anything a child left (bold, reverse) and is reset.
  void SetAttr(std::uint8_t attr) {
    char sgr[MaxSgrLength];
    Out.append(sgr, FormatSgrChange(sgr, Shown.Attr, attr, Kind.Colours));
    Shown.Attr = attr;
  }

  const TScreenBuffer& Model;
  TTerminalImage& Shown;
  const TTerminalKind& Kind;
  int Width;
  int Height;
  std::string Out;
};

}  // namespace

std::string Render(TScreenBuffer& model, TTerminalImage& shown, const TTerminalKind& kind) {
  TRenderer renderer(model, shown, kind);
  renderer.SendCells();
  renderer.LeaveLineDrawing();
  renderer.PlaceCursor();
  model.ClearDrawn();
  return renderer.Take();
}
