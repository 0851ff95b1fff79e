#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// How the sixteen PC colours go out: as the terminal's sixteen palette
/// entries (SGR 30-37, 90-97 and 40-47, 100-107), or as their exact VGA RGB
/// values in 24-bit SGR (38;2;r;g;b and 48;2;r;g;b), which look the same in
/// every palette and theme.
enum class TColourMode : std::uint8_t { Sixteen, TrueColour };

/// TrueColour when COLORTERM (null when unset) says the terminal has 24-bit
/// colour ("truecolor" or "24bit"), else Sixteen.
TColourMode ColourModeFor(const char* colorTerm);

/// Longest SGR sequence these functions write
/// ("\x1b[0;38;2;255;255;255;48;2;255;255;255m").
inline constexpr std::size_t MaxSgrLength = 38;

/// Writes the SGR sequence that sets both halves of a PC text attribute
/// (foreground in the low nibble, background in the high nibble) into out
/// (room for MaxSgrLength bytes) and returns its length; allocates nothing.
/// Bold is never used to mean bright.
std::size_t FormatSgr(char* out, std::uint8_t attribute, TColourMode mode);
/// Writes the shortest SGR sequence that turns the pen from attribute
/// `from` into `to`: only the half that changed, nothing when none did, and
/// with `from` -1 (unknown: a child may have left bold or reverse) a reset
/// and both halves. A dark foreground after a bright one also resets
/// intensity (SGR 22, or the reset when both halves change).
std::size_t FormatSgrChange(char* out, int from, std::uint8_t to, TColourMode mode);
/// FormatSgr as a string, e.g. "\x1b[91;40m" for 0x0C in sixteen colours.
std::string SgrForAttribute(std::uint8_t attribute, TColourMode mode = TColourMode::Sixteen);
