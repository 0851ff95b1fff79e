#include "terminal/cursor_moves.h"

#include "terminal/control_sequences.h"

namespace {

std::string Csi(int count, char final) {
  // A count of 1 is the default and may be left out.
  std::string csi(Vt::Csi);
  if (count != 1) csi += std::to_string(count);
  return csi + final;
}

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string Absolute(int x, int y) {
  if (x == 0 && y == 0) return std::string(Vt::CursorHome);
  std::string csi(Vt::Csi);
  csi += std::to_string(y + 1);
  if (x != 0) {
    // Two appends: g++ 12 at -O3 takes "lit" + std::string&& for an
    // overlapping copy (a false -Wrestrict).
    csi += ';';
    csi += std::to_string(x + 1);
  }
  return csi + Vt::CursorPosition;
}

// From column `from` (== width: wrap pending) to column x on the same row.
std::string Horizontal(int from, int x, int width) {
  if (from == x) return "";
  if (x == 0) return std::string(Vt::CarriageReturn);
  std::string best = Csi(x + 1, Vt::CursorColumn);
  // Appended rather than prepended: g++ 12 at -O3 takes an insert at the front
  // for an overlapping copy (a false -Wrestrict).
  std::string fromLineStart(Vt::CarriageReturn);
  fromLineStart += Csi(x, Vt::CursorForward);
  KeepShorter(best, std::move(fromLineStart));
  if (from < width)
    KeepShorter(best, x > from ? Csi(x - from, Vt::CursorForward) : Csi(from - x, Vt::CursorBack));
  return best;
}

std::string Vertical(int from, int y) {
  if (y > from)
    return y - from <= 3 ? std::string(y - from, Vt::LineFeed[0]) : Csi(y - from, Vt::CursorDown);
  if (y < from) return Csi(from - y, Vt::CursorUp);
  return "";
}

}  // namespace

std::string CursorMove(const TTerminalImage& shown, int x, int y) {
  std::string best = Absolute(x, y);
  if (!shown.CursorKnown) return best;
  TPoint from = shown.Cursor;
  // A pending wrap is cancelled by the horizontal part, which comes first;
  // LF after it stays within the screen because it only moves down to y.
  bool wrapPending = from.X >= shown.Width;
  if (wrapPending && x == from.X) return best;
  KeepShorter(best,
              Horizontal(wrapPending ? shown.Width : from.X, x, shown.Width) + Vertical(from.Y, y));
  return best;
}
