/*
 * Draws a window's border by refilling one line buffer for the top, the sides and the bottom, and
 * turns presses on the top row into a close command or a drag. Both read the owner's Flags and
 * State, so the frame must sit in a TWindow.
 */
#include "views/frame.h"

#include <algorithm>

#include "views/box_lines.h"
#include "views/window.h"

namespace {
constexpr int CloseIconX = 2;
constexpr int CloseIconWidth = 3;

bool OnCloseIcon(TPoint local) {
  return local.Y == 0 && local.X >= CloseIconX && local.X < CloseIconX + CloseIconWidth;
}
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {}

TPalette TFrame::GetPalette() const {
  return "\x01\x02\x03";
}

void TFrame::Draw() {
  auto* window = static_cast<TWindow*>(Owner);
  bool dragging = window->State & sfDragging;
  bool active = window->State & sfActive;
  const TBoxLines& lines = active && !dragging ? DoubleLines : SingleLines;
  std::uint8_t icons = MapColor(3);
  std::uint8_t color = dragging ? icons : MapColor(active ? 2 : 1);
  int width = Size.X;
  TDrawBuffer line(width);
  line.MoveEdge(lines.TopLeft, lines.Horizontal, lines.TopRight, color);
  int length = std::min(static_cast<int>(window->Title.size()), width - 10);
  if (length > 0) {
    // In 80 columns a title of 5 characters starts at 37, with blanks at 36 and 42.
    int x = (width - length) / 2;
    line.MoveChar(x - 1, ' ', color, 1);
    line.MoveStr(x, std::string_view(window->Title).substr(0, length), color);
    line.MoveChar(x + length, ' ', color, 1);
  }
  // Drawn after the title: one of the greatest length, width - 10, puts its left blank at column
  // 4, where the icon's closing bracket belongs.
  if (active && (window->Flags & wfClose))
    line.MoveCStr(CloseIconX, "[~\xFE~]", static_cast<std::uint16_t>(icons << 8 | color));
  WriteLine(0, 0, width, 1, line);
  line.MoveEdge(lines.Vertical, ' ', lines.Vertical, color);
  WriteLine(0, 1, width, Size.Y - 2, line);
  line.MoveEdge(lines.BottomLeft, lines.Horizontal, lines.BottomRight, color);
  WriteLine(0, Size.Y - 1, width, 1, line);
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evMouseDown) return;
  auto* window = static_cast<TWindow*>(Owner);
  TPoint local = MakeLocal(event.Where);
  if (local.Y != 0) return;
  // A passive window shows no icon, so a press there drags it if it can move.
  if ((window->Flags & wfClose) && (window->State & sfActive) && OnCloseIcon(local))
    TrackCloseIcon(event);
  else if (window->Flags & wfMove) {
    window->DragWindow(event);
    ClearEvent(event);
  }
}

void TFrame::TrackCloseIcon(TEvent& event) {
  while (MouseEvent(event, evMouseMove)) {}
  // The place where tracking ends decides, so leaving the icon before then posts nothing.
  if (OnCloseIcon(MakeLocal(event.Where))) PostCommand(cmClose, Owner);
  ClearEvent(event);
}

void TFrame::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Draw picks its lines and colours by these two flags.
  if (state & (sfActive | sfDragging)) DrawView();
}
