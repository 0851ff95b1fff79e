#pragma once

#include <string>
#include <string_view>

#include "terminal/glyph_encoding.h"
#include "terminal/input_charset.h"
#include "terminal/sgr_colours.h"

/// What the terminal can show and how its input reads: its character set
/// (out and in) and its colours.
struct TTerminalKind {
  TGlyphEncoding Glyphs = TGlyphEncoding::Utf8();
  TInputCharset Input;
  TColourMode Colours = TColourMode::Sixteen;
};

/// True for the names nl_langinfo gives UTF-8 ("UTF-8", "utf8", ...).
bool IsUtf8Codeset(std::string_view codeset);
/// True when TERM (null when unset) names a terminal that cannot show a
/// full-screen program: "dumb".
bool IsDumbTerminal(const char* term);

/// The character set of the locale the user chose (LC_ALL, LC_CTYPE, LANG):
/// nl_langinfo(CODESET) under setlocale(LC_CTYPE, ""); the program's own
/// locale stays "C". A locale that is not installed gives the C locale's
/// ASCII name.
std::string LocaleCodeset();
/// Asks iconv for the byte of each code page 437 glyph in `codeset`; a glyph
/// that the set lacks, or that takes more than one byte, is -1.
TCodesetBytes ProbeCodeset(const std::string& codeset);
/// The terminal as the locale and COLORTERM describe it.
TTerminalKind ProbeTerminalKind();
