#pragma once

#include <cstdint>

/// Command numbers of the event system. 0 to 255 are tracked in the command
/// set (TView::CommandEnabled); larger ones always count as enabled.
enum : std::uint16_t {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,
  cmTile = 25,
  cmCascade = 26,
  cmDosShell = 36,

  // Broadcasts.
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
};

/// Help contexts.
inline constexpr std::uint16_t hcNoContext = 0;
