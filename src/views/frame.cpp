#include "views/frame.h"

#include <algorithm>

#include "views/window.h"

namespace {
// Corner, edge and side characters: top-left, top, top-right, side,
// bottom-left, bottom-right.
constexpr std::uint8_t SingleLines[] = {218, 196, 191, 179, 192, 217};
constexpr std::uint8_t DoubleLines[] = {201, 205, 187, 186, 200, 188};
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
  const std::uint8_t* lines = active && !dragging ? DoubleLines : SingleLines;
  std::uint8_t icons = MapColor(3);
  std::uint8_t color = dragging ? icons : MapColor(active ? 2 : 1);
  int width = Size.X;
  TDrawBuffer line(width);
  auto edge = [&](std::uint8_t left, std::uint8_t middle, std::uint8_t right) {
    line.MoveChar(0, left, color, 1);
    line.MoveChar(1, middle, color, width - 2);
    line.MoveChar(width - 1, right, color, 1);
  };

  edge(lines[0], lines[1], lines[2]);
  int length = std::min(static_cast<int>(window->Title.size()), width - 10);
  if (length > 0) {
    int x = (width - length) / 2;
    line.MoveChar(x - 1, ' ', color, 1);
    line.MoveStr(x, std::string_view(window->Title).substr(0, length), color);
    line.MoveChar(x + length, ' ', color, 1);
  }
  if (active && (window->Flags & wfClose))
    line.MoveCStr(CloseIconX, "[~\xFE~]", static_cast<std::uint16_t>(icons << 8 | color));
  WriteLine(0, 0, width, 1, line);
  edge(lines[3], ' ', lines[3]);
  WriteLine(0, 1, width, Size.Y - 2, line);
  edge(lines[4], lines[1], lines[5]);
  WriteLine(0, Size.Y - 1, width, 1, line);
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evMouseDown) return;
  auto* window = static_cast<TWindow*>(Owner);
  TPoint local = MakeLocal(event.Where);
  if (local.Y != 0) return;
  if ((window->Flags & wfClose) && (window->State & sfActive) && OnCloseIcon(local))
    TrackCloseIcon(event);
  else if (window->Flags & wfMove) {
    window->DragWindow(event);
    ClearEvent(event);
  }
}

void TFrame::TrackCloseIcon(TEvent& event) {
  while (MouseEvent(event, evMouseMove)) {}
  if (OnCloseIcon(MakeLocal(event.Where))) {
    TEvent close;
    close.What = evCommand;
    close.Command = cmClose;
    close.InfoPtr = Owner;
    PutEvent(close);
  }
  ClearEvent(event);
}

void TFrame::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging)) DrawView();
}
