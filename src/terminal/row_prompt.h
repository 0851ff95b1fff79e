#pragma once

#include "terminal/platform.h"

/// Shows `row` (`width` cells from column 0) on the bottom row of the
/// platform's screen, waits for Enter (true) or Esc (false) and puts the
/// row back as it was. Other keys are ignored; mouse events stay queued.
/// After a resize meanwhile, the bottom row of the new size as the views
/// drew it is the one shown on and put back.
bool AskOnBottomRow(TPlatform& platform, const TCell* row, int width);
