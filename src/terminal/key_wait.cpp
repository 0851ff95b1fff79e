/*
 * Checks for a queued key before each blocking wait, then returns its code.
 */
#include "terminal/key_wait.h"

std::uint16_t WaitForKey(TPlatform& platform) {
  TEvent event;
  while (!platform.GetKeyEvent(event)) platform.WaitForInput();
  return event.KeyCode;
}
