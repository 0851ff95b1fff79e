#pragma once

#include <cstdint>

/// The UTF-8 form of a code page 437 byte, NUL-terminated. Bytes 0 to 31
/// give their PC glyphs (0 a blank) and 127 gives U+2302, so no byte ever
/// maps to a control character.
const char* Cp437Utf8(unsigned char byte);

/// The Unicode code point of a code page 437 byte, as Cp437Utf8 encodes it.
std::uint32_t Cp437CodePoint(unsigned char byte);

/// The nearest printable ASCII character (0x20-0x7E) of a byte's glyph:
/// the letter without its accent, '+' for a corner, '#' for a block.
char Cp437Ascii(unsigned char byte);

/// The byte that shows a byte's glyph in the DEC special graphics set (the
/// line-drawing set selected by ESC ( 0), or 0 when the set lacks it. Double
/// lines map to single ones, and the three shades to the checkerboard.
char Cp437DecGraphics(unsigned char byte);
