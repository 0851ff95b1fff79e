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
      : Cols(width), Rows(height), Cells(width * height), DrawnMarks(width * height, true) {}

  int Width() const { return Cols; }
  int Height() const { return Rows; }

  const TCell& At(int x, int y) const { return Cells[y * Cols + x]; }
  /// Writes one cell; positions outside the screen are ignored.
  void Put(int x, int y, TCell cell) {
    if (x < 0 || y < 0 || x >= Cols || y >= Rows) return;
    Cells[y * Cols + x] = cell;
    DrawnMarks[y * Cols + x] = true;
  }
  bool Drawn(int x, int y) const { return DrawnMarks[y * Cols + x]; }
  /// Marks every cell as drawn (for a full repaint, as after a resize).
  void MarkAllDrawn() { DrawnMarks.assign(DrawnMarks.size(), true); }
  void ClearDrawn() { DrawnMarks.assign(DrawnMarks.size(), false); }

  TPoint CursorPos() const { return Cursor; }
  bool CursorVisible() const { return ShowsCursor; }
  void SetCursor(TPoint where, bool visible) {
    Cursor = where;
    ShowsCursor = visible;
  }

 private:
  int Cols;
  int Rows;
  std::vector<TCell> Cells;
  std::vector<bool> DrawnMarks;
  TPoint Cursor;
  bool ShowsCursor = false;
};
