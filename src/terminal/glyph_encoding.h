#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The terminal's character sets as the launcher uses them: G0 is ASCII
/// (every take-over designates it), G1 the DEC special graphics once
/// designated, and the shift between them (SI: G0, SO: G1). The Linux
/// console draws lines in its UTF-8 mode only through G1 and SO, and reads
/// more of the bytes than 0x5F-0x7E as lines while SO is in force, so
/// nothing but line-drawing glyphs goes out shifted out.
struct TCharSets {
  enum TShift : std::int8_t { Unknown = -1, In, Out };
  /// Unknown after a child program, which may have left either.
  TShift Shift = Unknown;
  /// False until the launcher designated it (a child may have changed it).
  bool G1Graphics = false;
  friend bool operator==(const TCharSets&, const TCharSets&) = default;
};

/// How a screen byte goes out: the bytes, and whether they are DEC
/// line-drawing bytes (sent shifted out) or text (sent shifted in).
struct TGlyph {
  char Bytes[4] = {};  ///< NUL-terminated
  std::uint8_t Length = 0;
  bool LineDrawing = false;
};

/// For each code page 437 byte, the single byte of a character set that
/// stands for its glyph, or -1 where the set lacks it.
using TCodesetBytes = std::array<int, 256>;

/// The output form of every screen byte in the terminal's character set.
/// No glyph is ever a byte that a character set takes as a control (C0,
/// DEL, 0x80-0x9F).
class TGlyphEncoding {
 public:
  /// Every glyph as its UTF-8 form, none of them line drawing.
  static TGlyphEncoding Utf8();
  /// A character set other than UTF-8: the glyph as the set's own byte where
  /// `codeset` has one that is no control, else through DEC special graphics
  /// (lines, shades and a few symbols), else as the nearest ASCII character.
  static TGlyphEncoding ForCodeset(const TCodesetBytes& codeset);

  const TGlyph& operator[](unsigned char byte) const { return Glyphs[byte]; }

 private:
  std::array<TGlyph, 256> Glyphs;
};

/// What to send before `glyph` so that the terminal shows it: G1
/// designated and SO for line drawing, SI for text, or nothing when `sets`
/// serve it already; `sets` becomes what the terminal has after it.
std::string_view SelectCharSet(const TGlyph& glyph, TCharSets& sets);
/// SI when `sets` may be shifted out (after line drawing), so text after it
/// reads as text again; `sets` is shifted in then.
std::string_view LeaveGraphics(TCharSets& sets);
