#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/screen.h"

/// Length of a menu or status text without its tildes.
int CStrLen(std::string_view text);

/// One line of cells that a view builds before writing it with WriteLine.
/// Writes past the end of the line are cut.
class TDrawBuffer {
 public:
  explicit TDrawBuffer(int width) : Cells(width > 0 ? width : 0) {}

  int Width() const { return static_cast<int>(Cells.size()); }
  const TCell* Data() const { return Cells.data(); }

  /// `count` copies of the character in the attribute from `indent`.
  void MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count);
  /// The bytes of `text` in the attribute from `indent`.
  void MoveStr(int indent, std::string_view text, std::uint8_t attr);
  /// `text` from `indent`: the low byte of `attrs` for normal text, the high
  /// byte between a pair of tildes (the shortcut highlight).
  void MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
  /// One row of a box across the whole line: `left`, then `middle`, then
  /// `right` in the last cell.
  void MoveEdge(std::uint8_t left, std::uint8_t middle, std::uint8_t right, std::uint8_t attr);

 private:
  std::vector<TCell> Cells;
};
