#include "terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "runtime/cp437.h"
#include "terminal/cursor_moves.h"

namespace {

class TRenderer {
 public:
  TRenderer(const TScreenBuffer& model, TShadow& shadow)
      : model_(model),
        shadow_(shadow),
        width_(std::min(model.Width(), shadow.Width)),
        height_(std::min(model.Height(), shadow.Height)) {}

  void SendCells() {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (model_.Drawn(x, y) && !shadow_.Shows(x, y, model_.At(x, y))) SendCell(x, y);
  }

  void PlaceCursor() {
    TPoint where = model_.CursorPos();
    where.X = std::clamp(where.X, 0, shadow_.Width - 1);
    where.Y = std::clamp(where.Y, 0, shadow_.Height - 1);
    if (!shadow_.CursorKnown || !(shadow_.Cursor == where)) Move(where.X, where.Y);
    int shown = model_.CursorVisible() ? 1 : 0;
    if (shadow_.CursorShown != shown) out_ += shown ? "\x1b[?25h" : "\x1b[?25l";
    shadow_.CursorShown = shown;
  }

  std::string Take() { return std::move(out_); }

 private:
  void SendCell(int x, int y) {
    TPoint& cursor = shadow_.Cursor;
    // After the last column the wrap carries a run on to the next row.
    bool continues =
        shadow_.CursorKnown && ((cursor.X == x && cursor.Y == y) ||
                                (cursor.X == shadow_.Width && x == 0 && cursor.Y + 1 == y));
    if (!continues) Move(x, y);
    TCell cell = model_.At(x, y);
    SetAttr(cell.Attr);
    out_ += Cp437Utf8(cell.Char);
    shadow_.Set(x, y, cell);
    cursor = {x + 1, y};
  }

  void Move(int x, int y) {
    std::string move = CursorMove(shadow_, x, y);
    std::string rewrite;
    // Rewriting cells the terminal already shows may beat a move over them.
    if (RewriteGap(x, y, move.size(), rewrite)) move = std::move(rewrite);
    out_ += move;
    shadow_.Cursor = {x, y};
    shadow_.CursorKnown = true;
  }

  bool RewriteGap(int x, int y, std::size_t limit, std::string& bytes) const {
    TPoint from = shadow_.Cursor;
    if (!shadow_.CursorKnown || from.Y != y || from.X >= x) return false;
    for (int gap = from.X; gap < x; ++gap) {
      TCell cell = model_.At(gap, y);
      if (!shadow_.Shows(gap, y, cell) || cell.Attr != shadow_.Attr) return false;
      bytes += Cp437Utf8(cell.Char);
      if (bytes.size() >= limit) return false;
    }
    return true;
  }

  void SetAttr(std::uint8_t attr) {
    if (shadow_.Attr == attr) return;
    int fg = SgrForeground(attr & 0x0F);
    int bg = SgrBackground(attr >> 4);
    if (shadow_.Attr < 0) {
      // The pen may hold anything a child left (bold, reverse): reset it.
      out_ += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
    } else if ((shadow_.Attr & 0xF0) == (attr & 0xF0)) {
      out_ += "\x1b[" + std::to_string(fg) + "m";
    } else if ((shadow_.Attr & 0x0F) == (attr & 0x0F)) {
      out_ += "\x1b[" + std::to_string(bg) + "m";
    } else {
      out_ += "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
    }
    shadow_.Attr = attr;
  }

  const TScreenBuffer& model_;
  TShadow& shadow_;
  int width_;
  int height_;
  std::string out_;
};

}  // namespace

std::string Render(TScreenBuffer& model, TShadow& shadow) {
  TRenderer renderer(model, shadow);
  renderer.SendCells();
  renderer.PlaceCursor();
  model.ClearDrawn();
  return renderer.Take();
}
