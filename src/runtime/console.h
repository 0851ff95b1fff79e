#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/terminal_kind.h"

/// Console text output: straight onto the terminal at its cursor, in the
/// attribute set last. Every byte is shown as its code page 437 glyph in the
/// terminal's character set, so no byte of a text reaches the terminal as a
/// control character; lines end with an explicit CR LF.
namespace Console {
/// The descriptor console text goes to (the terminal, opened by the tty).
void SetOutput(int fd);
/// The terminal's character set and colours (UTF-8 and sixteen colours
/// until set).
void SetKind(const TTerminalKind& kind);
void SetTextColor(std::uint8_t foreground);
void SetTextBackground(std::uint8_t background);
std::uint8_t TextAttr();
void Write(std::string_view bytes);
void WriteLn();
/// The 80x25 colour text mode switch: attributes reset, cursor shown,
/// screen cleared, cursor home.
void TextMode();
}  // namespace Console
