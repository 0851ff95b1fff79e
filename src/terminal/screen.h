#pragma once

#include <cstdint>
#include <vector>

#include "terminal/event.h"

/// One character cell: a code page 437 byte and a PC text attribute
/// (foreground in the low nibble, background in the high nibble).
struct TCell {
  std::uint8_t Char = ' ';
  std::uint8_t Attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

/// The screen model: what the program wants the terminal to show. Views draw
/// into it; every write marks its cells as drawn so that a flush can send
/// exactly the cells drawn since the last flush.
class TScreenBuffer {
 public:
  TScreenBuffer(int width, int height)
      : width_(width), height_(height), cells_(width * height), drawn_(width * height, true) {}

  /// Takes a new size: every cell blank and drawn, for the views to paint.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    cells_.assign(width * height, TCell{});
    drawn_.assign(width * height, true);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

  const TCell& At(int x, int y) const { return cells_[y * width_ + x]; }
  /// Writes one cell; positions outside the screen are ignored.
  void Put(int x, int y, TCell cell) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[y * width_ + x] = cell;
    drawn_[y * width_ + x] = true;
  }
  bool Drawn(int x, int y) const { return drawn_[y * width_ + x]; }
  /// Marks every cell as drawn (for a full repaint, as after a resize).
  void MarkAllDrawn() { drawn_.assign(drawn_.size(), true); }
  void ClearDrawn() { drawn_.assign(drawn_.size(), false); }

  TPoint CursorPos() const { return cursor_; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursor(TPoint where, bool visible) {
    cursor_ = where;
    cursorVisible_ = visible;
  }

 private:
  int width_;
  int height_;
  std::vector<TCell> cells_;
  std::vector<bool> drawn_;
  TPoint cursor_;
  bool cursorVisible_ = false;
};
