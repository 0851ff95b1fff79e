#pragma once

#include "terminal/platform.h"

/// Shows `row` (`width` cells from column 0) on the bottom row of the
/// platform's screen, waits for Enter (true) or Esc (false) and puts the
/// row back as it was. Other keys are ignored.
bool AskOnBottomRow(TPlatform& platform, const TCell* row, int width);
