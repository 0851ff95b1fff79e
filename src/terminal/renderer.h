#pragma once

#include <string>

#include "terminal/screen.h"
#include "terminal/terminal_image.h"

/// The bytes that bring the terminal from what `shown` says it shows to the
/// cells of `model` drawn since the last call, then place and show or hide
/// the cursor as the model says. Updates the shown and clears the model's
/// drawn marks. Cells outside the terminal are not sent.
std::string Render(TScreenBuffer& model, TTerminalImage& shown);
