#pragma once

#include <string_view>

#include "terminal/terminal_kind.h"

/// The console's sink: console text as the terminal shows it, each byte as
/// its glyph in the terminal's character set and the attribute as SGR
/// colours, with autowrap on.
namespace ConsoleOutput {
/// Writes all of the bytes; false (errno set) on failure.
using TWriter = bool (*)(std::string_view bytes);
/// Console text goes through `writer` (the tty's); null: nowhere.
void SetWriter(TWriter writer);
/// Console text goes to a plain descriptor (a file, a pipe); -1: nowhere.
void SetOutput(int fd);
/// The terminal's character set and colours (UTF-8 and sixteen colours
/// until set).
void SetKind(const TTerminalKind& kind);
}  // namespace ConsoleOutput
