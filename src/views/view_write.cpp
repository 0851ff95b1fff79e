// The write path: a view's cells travel up its owner chain, cut to each
// owner's clip area and hidden where a sibling in front covers them. Cells
// under a front sibling's shadow go on in the shadow attribute. A buffered
// group keeps what reaches it in its image.
#include "views/group.h"

void TView::DrawView() {
  if (Exposed()) Draw();
}

bool TView::Exposed() {
  if (!(State & sfVisible) || Size.X <= 0 || Size.Y <= 0) return false;
  // The common case of a stack of equal views: the one just in front hides
  // this one whole.
  if (Prev && (Prev->State & sfVisible) && Prev->GetBounds().Covers(GetBounds())) return false;
  for (int y = 0; y < Size.Y; ++y)
    if (WriteRow(0, y, Size.X, nullptr)) return true;
  return false;
}

void TView::DrawShow() {
  DrawView();
  if (State & sfShadow) DrawUnderView();
}

void TView::DrawUnderView() {
  if (Owner) Owner->DrawUnderRect(GetShadowBounds(), Next);
}

bool TView::WriteRow(int x, int y, int count, const TCell* cells) {
  if (!(State & sfVisible) || y < 0 || y >= Size.Y) return false;
  int x0 = x < 0 ? 0 : x;
  int x1 = x + count > Size.X ? Size.X : x + count;
  if (x0 >= x1) return false;
  if (cells) cells += x0 - x;
  if (!Owner) return WriteRoot(y, x0, x1, cells, false);
  return Owner->PassSpan(this, Origin.Y + y, Origin.X + x0, Origin.X + x1, cells, false);
}

bool TView::WriteRoot(int, int, int, const TCell*, bool) {
  return false;
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* buf) {
  for (int row = 0; row < h; ++row) WriteRow(x, y + row, w, buf + row * w);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& line) {
  if (w > line.Width()) w = line.Width();
  for (int row = 0; row < h; ++row) WriteRow(x, y + row, w, line.Data());
}

bool TGroup::PassSpan(const TView* from, int y, int x0, int x1, const TCell* cells, bool shadow) {
  if (y < Clip.A.Y || y >= Clip.B.Y) return false;
  int c0 = x0 < Clip.A.X ? Clip.A.X : x0;
  int c1 = x1 > Clip.B.X ? Clip.B.X : x1;
  if (c0 >= c1) return false;
  return HideBehind(from->Prev, y, c0, c1, cells ? cells + (c0 - x0) : nullptr, shadow);
}

// Cuts out of the span what `front` and the views in front of it cover;
// the walk starts at the nearest sibling, so a view hidden by the one just
// in front of it costs one step.
bool TGroup::HideBehind(const TView* front, int y, int x0, int x1, const TCell* cells,
                        bool shadow) {
  struct TPart {
    int B, E;
    bool Hide;
  };
  for (; front; front = front->Prev) {
    if (!(front->State & sfVisible)) continue;
    TRect r = front->GetBounds();
    TPart parts[2];
    int count = 0;
    if (y >= r.A.Y && y < r.B.Y) parts[count++] = {r.A.X, r.B.X, true};
    if (front->State & sfShadow) {
      if (y > r.A.Y && y < r.B.Y) parts[count++] = {r.B.X, r.B.X + 2, false};
      if (y == r.B.Y) parts[count++] = {r.A.X + 2, r.B.X + 2, false};
    }
    bool overlaps = false;
    for (int i = 0; i < count; ++i) overlaps |= parts[i].B < x1 && parts[i].E > x0;
    if (!overlaps) continue;
    auto at = [&](int x) { return cells ? cells + (x - x0) : nullptr; };
    bool any = false;
    int x = x0;
    for (int i = 0; i < count; ++i) {
      if (parts[i].E <= x || parts[i].B >= x1) continue;
      if (x < parts[i].B) any |= HideBehind(front->Prev, y, x, parts[i].B, at(x), shadow);
      x = std::max(x, parts[i].B);
      int e = std::min(parts[i].E, x1);
      if (!parts[i].Hide) any |= HideBehind(front->Prev, y, x, e, at(x), true);
      x = e;
    }
    if (x < x1) any |= HideBehind(front->Prev, y, x, x1, at(x), shadow);
    return any;
  }
  return Emit(y, x0, x1, cells, shadow);
}

bool TGroup::Emit(int y, int x0, int x1, const TCell* cells, bool shadow) {
  bool stored = Buffer != nullptr;
  if (Buffer && cells) {
    TCell* row = Buffer.get() + y * Size.X;
    for (int x = x0; x < x1; ++x)
      row[x] = shadow ? TCell{cells[x - x0].Char, ShadowAttr} : cells[x - x0];
  }
  if (LockFlag != 0 || !(State & sfVisible)) return stored;
  if (!Owner) return WriteRoot(y, x0, x1, cells, shadow) || stored;
  return Owner->PassSpan(this, Origin.Y + y, Origin.X + x0, Origin.X + x1, cells, shadow) || stored;
}

void TGroup::DrawUnderRect(const TRect& area, TView* from) {
  Clip = area;
  Clip.Intersect(GetExtent());
  if (!Clip.Empty())
    for (TView* view = from; view; view = view->Next) view->DrawView();
  Clip = GetExtent();
}
