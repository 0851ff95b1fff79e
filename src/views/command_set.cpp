/*
 * Sets every bit first, then clears the inclusive window-command range.
 */
#include "views/command_set.h"

#include "views/commands.h"

TCommandSet::TCommandSet() {
  Bits.set();
  for (std::uint16_t command = cmClose; command <= cmPrev; ++command) Bits.reset(command);
}
