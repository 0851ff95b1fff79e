#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/terminal_kind.h"

/// Console text output: straight onto the terminal at its cursor, in the
/// attribute set last. Every byte is shown as its code page 437 glyph in the
/// terminal's character set, so no byte of a text reaches the terminal as a
/// control character; lines end with an explicit CR LF.
namespace Console {
/// Writes all of the bytes to the terminal; false (errno set) on failure.
using TWriter = bool (*)(std::string_view bytes);
/// Console text goes through `writer` (the terminal layer installs the
/// tty's).
void SetWriter(TWriter writer);
/// True once console text goes somewhere (a writer or a descriptor).
bool HasWriter();
/// Console text goes to a plain descriptor (a file, a pipe); -1: nowhere.
void SetOutput(int fd);
/// The terminal's character set and colours (UTF-8 and sixteen colours
/// until set).
void SetKind(const TTerminalKind& kind);
void SetTextColor(std::uint8_t foreground);
void SetTextBackground(std::uint8_t background);
std::uint8_t TextAttr();
void Write(std::string_view bytes);
/// The parts one after the other, then `end` as it stands (CR LF: a whole
/// line), in one write.
void WriteLine(std::initializer_list<std::string_view> parts, std::string_view end = "\r\n");
/// The terminal's default colours (SGR 0) for what follows the last text,
/// as after the fatal-error report; the attribute set last stays for the
/// next text.
void DefaultColours();
/// The 80x25 colour text mode switch: attributes reset, cursor shown,
/// screen cleared, cursor home.
void TextMode();
}  // namespace Console
