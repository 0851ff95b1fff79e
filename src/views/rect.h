#pragma once

#include <algorithm>

#include "terminal/event.h"

/// A rectangle of cells: A is the top-left corner, B the exclusive
/// bottom-right one.
struct TRect {
  TPoint A;
  TPoint B;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
  TRect(TPoint a, TPoint b) : A(a), B(b) {}

  bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
  bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
  /// True when `other` lies wholly inside this rectangle.
  bool Covers(const TRect& other) const {
    return other.A.X >= A.X && other.A.Y >= A.Y && other.B.X <= B.X && other.B.Y <= B.Y;
  }
  void Intersect(const TRect& r) {
    A = {std::max(A.X, r.A.X), std::max(A.Y, r.A.Y)};
    B = {std::min(B.X, r.B.X), std::min(B.Y, r.B.Y)};
  }
  void Union(const TRect& r) {
    A = {std::min(A.X, r.A.X), std::min(A.Y, r.A.Y)};
    B = {std::max(B.X, r.B.X), std::max(B.Y, r.B.Y)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};
