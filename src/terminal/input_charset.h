#pragma once

#include <array>
#include <cstdint>

#include "terminal/glyph_encoding.h"

/// How the terminal's bytes from 0x80 read: as UTF-8, or each as one
/// character of the locale's one-byte character set.
class TInputCharset {
 public:
  /// UTF-8.
  TInputCharset() = default;
  /// A one-byte set: a byte from 0x80 stands for the code page 437 glyph
  /// that `codeset` gives that byte, if any.
  static TInputCharset ForCodeset(const TCodesetBytes& codeset);

  bool Utf8() const { return IsUtf8; }
  /// The code page 437 byte (0x80 and up) that `byte` of a one-byte set
  /// stands for; 0 where it stands for none.
  std::uint8_t Cp437(std::uint8_t byte) const { return Cp437Bytes[byte & 0x7F]; }

 private:
  bool IsUtf8 = true;
  std::array<std::uint8_t, 128> Cp437Bytes{};
};
