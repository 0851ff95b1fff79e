#pragma once

#include <cstdint>

/// The line characters of a box (code page 437).
struct TBoxLines {
  std::uint8_t TopLeft;
  std::uint8_t Horizontal;
  std::uint8_t TopRight;
  std::uint8_t Vertical;
  std::uint8_t BottomLeft;
  std::uint8_t BottomRight;
};

inline constexpr TBoxLines SingleLines = {218, 196, 191, 179, 192, 217};
inline constexpr TBoxLines DoubleLines = {201, 205, 187, 186, 200, 188};
