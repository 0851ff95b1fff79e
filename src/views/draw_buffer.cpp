/*
 * Fills one row of cells, cutting at both ends, so callers may pass a negative indent or text
 * longer than the row.
 */
#include "views/draw_buffer.h"

int CStrLen(std::string_view text) {
  int length = 0;
  for (char c : text)
    if (c != '~') ++length;
  return length;
}

void TDrawBuffer::MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
  // The end stays indent + count, so a negative indent loses cells: -2 with a count of 5 fills
  // cells 0 to 2.
  for (int i = indent < 0 ? 0 : indent; i < indent + count && i < Width(); ++i)
    Cells[i] = {c, attr};
}

void TDrawBuffer::MoveEdge(std::uint8_t left, std::uint8_t middle, std::uint8_t right,
                           std::uint8_t attr) {
  MoveChar(0, left, attr, 1);
  MoveChar(1, middle, attr, Width() - 2);
  MoveChar(Width() - 1, right, attr, 1);
}

void TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int x = indent + static_cast<int>(i);
    if (x >= Width()) break;
    if (x >= 0) Cells[x] = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
  bool highlight = false;
  int x = indent;
  for (char c : text) {
    if (c == '~') {
      highlight = !highlight;
      continue;
    }
    if (x >= Width()) break;
    // Characters left of the row are not stored but still advance x; tildes take no column.
    if (x >= 0)
      Cells[x] = {static_cast<std::uint8_t>(c),
                  static_cast<std::uint8_t>(highlight ? attrs >> 8 : attrs)};
    ++x;
  }
}
