#pragma once

#include <vector>

#include "terminal/glyph_encoding.h"
#include "terminal/screen.h"

/// What the terminal is known to show: a grid of cells, each known or not,
/// and the state of its cursor, its pen and its character sets (the shift
/// and G1). After a
/// child program or a resize nothing is known.
class TTerminalImage {
 public:
  TTerminalImage(int width, int height) { Resize(width, height); }

  /// The terminal's size; forgets everything.
  void Resize(int width, int height) {
    Width = width;
    Height = height;
    Cells.assign(width * height, TCell{});
    Known.assign(width * height, false);
    Forget();
  }
  void Forget() {
    Known.assign(Known.size(), false);
    CursorKnown = false;
    Attr = -1;
    CursorShown = -1;
    CharSets = TCharSets{};
  }
  bool Shows(int x, int y, TCell cell) const {
    return Known[y * Width + x] && Cells[y * Width + x] == cell;
  }
  void Set(int x, int y, TCell cell) {
    Cells[y * Width + x] = cell;
    Known[y * Width + x] = true;
  }

  int Width = 0;
  int Height = 0;
  std::vector<TCell> Cells;
  std::vector<bool> Known;
  /// The cursor; X == Width after a write into the last column (the wrap is
  /// pending: the next glyph goes to the next row, a cursor move cancels it).
  TPoint Cursor;
  bool CursorKnown = false;
  int Attr = -1;         ///< attribute of the pen, -1 unknown
  int CursorShown = -1;  ///< 1 shown, 0 hidden, -1 unknown
  TCharSets CharSets;
};
