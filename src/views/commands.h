#pragma once

#include <cstdint>

/// Command numbers of the event system. 0 to 255 are tracked in the command
/// set (TView::CommandEnabled); larger ones always count as enabled.
enum : std::uint16_t {
  cmQuit = 1,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,

  // Broadcasts.
  cmScrollBarChanged = 53,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
  // A collection was read again (InfoPtr): every list of it shows it anew.
  cmListReadAgain = 57,
};

/// Help contexts.
inline constexpr std::uint16_t hcNoContext = 0;
