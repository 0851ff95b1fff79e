#pragma once

#include <string>

#include "terminal/screen.h"
#include "terminal/terminal_image.h"
#include "terminal/terminal_kind.h"

/// The bytes that bring the terminal from what `shown` says it shows to the
/// cells of `model` drawn since the last call, then place and show or hide
/// the cursor as the model says, with glyphs and colours as `kind` has them;
/// the terminal is left in the ASCII set. Updates `shown` and clears the
/// model's drawn marks. Cells outside the terminal are not sent.
std::string Render(TScreenBuffer& model, TTerminalImage& shown, const TTerminalKind& kind);
