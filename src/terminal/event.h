#pragma once

#include <cstdint>

/// A cell position on the screen or inside a view.
struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// Event classes (TEvent::What).
enum : std::uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouseMove = 0x0004,
  evMouseAuto = 0x0008,
  evKeyDown = 0x0010,
  evCommand = 0x0100,
  evBroadcast = 0x0200,
  evMouse = 0x000F,
  evKeyboard = 0x0010,
  evMessage = 0xFF00,
};

/// Mouse buttons (TEvent::Buttons).
enum : std::uint8_t {
  mbLeftButton = 0x01,
  mbRightButton = 0x02,
  mbMiddleButton = 0x04,
};

/// One input or message event. Mouse fields are valid for evMouse classes,
/// KeyCode for evKeyDown, Command and InfoPtr for evCommand and evBroadcast.
struct TEvent {
  std::uint16_t What = evNothing;
  std::uint8_t Buttons = 0;
  bool Double = false;
  TPoint Where;
  std::uint16_t KeyCode = 0;
  std::uint16_t Command = 0;
  void* InfoPtr = nullptr;
};
