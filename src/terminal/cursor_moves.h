#pragma once

#include <string>

#include "terminal/terminal_image.h"

/// The shortest control sequence that moves the cursor from where the shown
/// says it is to (x, y): absolute (CUP), or CR, LF, CHA and the relative
/// moves when the position is known. Never scrolls; a pending wrap is
/// always cancelled by its first byte.
std::string CursorMove(const TTerminalImage& shown, int x, int y);
