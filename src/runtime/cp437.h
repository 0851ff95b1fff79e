#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The UTF-8 form of a code page 437 byte, NUL-terminated. Bytes 0 to 31
/// give their PC glyphs (0 a blank) and 127 gives U+2302, so no byte ever
/// maps to a control character.
const char* Cp437Utf8(unsigned char byte);

/// The Unicode code point of a code page 437 byte, as Cp437Utf8 encodes it.
std::uint32_t Cp437CodePoint(unsigned char byte);

/// SGR parameter of a PC foreground colour 0-15 (30-37, 90-97).
int SgrForeground(std::uint8_t colour);
/// SGR parameter of a PC background colour 0-15 (40-47, 100-107).
int SgrBackground(std::uint8_t colour);
/// Longest SGR sequence of an attribute ("\x1b[97;107m").
inline constexpr std::size_t MaxSgrLength = 10;
/// Writes the SGR sequence of an attribute into out (room for MaxSgrLength
/// bytes) and returns its length; allocates nothing.
std::size_t FormatSgr(char* out, std::uint8_t attribute);
/// The SGR sequence that sets a PC text attribute (foreground in the low
/// nibble, background in the high nibble), e.g. "\x1b[91;40m" for 0x0C.
/// Bold is never used to mean bright.
std::string SgrForAttribute(std::uint8_t attribute);
