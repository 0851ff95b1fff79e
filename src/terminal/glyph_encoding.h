#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The G0 character set a terminal shows its GL bytes (0x21-0x7E) in.
/// Unknown after a child program, which may have left either.
enum class TCharSet : std::int8_t { Unknown = -1, Ascii, Graphics };

/// How a screen byte goes out: the bytes, and the G0 set they need. The
/// bytes 0x20-0x5E and all bytes outside GL look the same in ASCII and DEC
/// special graphics, so most glyphs need neither (`Any`).
struct TGlyph {
  enum TNeeds : std::uint8_t { Any, Ascii, Graphics };
  char Bytes[4] = {};  ///< NUL-terminated
  std::uint8_t Length = 0;
  TNeeds Needs = Any;
};

/// For each code page 437 byte, the single byte of a character set that
/// stands for its glyph, or -1 where the set lacks it.
using TCodesetBytes = std::array<int, 256>;

/// The output form of every screen byte in the terminal's character set.
/// No glyph is ever a byte that a character set takes as a control (C0,
/// DEL, 0x80-0x9F).
class TGlyphEncoding {
 public:
  /// Every glyph as its UTF-8 form. The program itself never selects the
  /// line-drawing set here, but a child may leave it in: the bytes that
  /// differ between the sets still ask for ASCII.
  static TGlyphEncoding Utf8();
  /// A character set other than UTF-8: the glyph as the set's own byte where
  /// `codeset` has one that is no control, else through DEC special graphics
  /// (lines, shades and a few symbols), else as the nearest ASCII character.
  static TGlyphEncoding ForCodeset(const TCodesetBytes& codeset);

  const TGlyph& operator[](unsigned char byte) const { return Glyphs[byte]; }

 private:
  std::array<TGlyph, 256> Glyphs;
};

/// The designation (ESC ( B or ESC ( 0) to send before `glyph` when the
/// terminal's G0 set `current` does not serve it, else empty; `current`
/// becomes what the terminal has after it.
std::string_view SelectCharSet(const TGlyph& glyph, TCharSet& current);
/// ESC ( B when `current` is the graphics set, so text after it reads as
/// ASCII again; `current` becomes Ascii then.
std::string_view LeaveGraphics(TCharSet& current);
