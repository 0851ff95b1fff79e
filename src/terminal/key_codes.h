/*
 * Names 16-bit key codes and splits them into character and scan code.
 */
#pragma once

#include <cstdint>

/// PC keyboard codes: scan code in the high byte, character in the low byte.
enum : std::uint16_t {
  kbNoKey = 0x0000,
  kbEsc = 0x011B,
  kbBack = 0x0E08,
  kbAltBack = 0x0E00,
  kbTab = 0x0F09,
  kbShiftTab = 0x0F00,
  kbEnter = 0x1C0D,
  kbCtrlEnter = 0x1C0A,
  // Shares character 0x0A with kbCtrlEnter; only the scan code, 0x24 against 0x1C, tells them
  // apart, so compare whole codes.
  kbCtrlJ = 0x240A,
  kbSpace = 0x3920,
  kbF1 = 0x3B00,
  kbF2 = 0x3C00,
  kbF3 = 0x3D00,
  kbF4 = 0x3E00,
  kbF5 = 0x3F00,
  kbF6 = 0x4000,
  kbF7 = 0x4100,
  kbF8 = 0x4200,
  kbF9 = 0x4300,
  kbF10 = 0x4400,
  kbHome = 0x4700,
  kbUp = 0x4800,
  kbPgUp = 0x4900,
  kbLeft = 0x4B00,
  kbRight = 0x4D00,
  kbEnd = 0x4F00,
  kbDown = 0x5000,
  kbPgDn = 0x5100,
  kbIns = 0x5200,
  kbDel = 0x5300,
  kbCtrlLeft = 0x7300,
  kbCtrlRight = 0x7400,
  kbCtrlEnd = 0x7500,
  kbCtrlPgDn = 0x7600,
  kbCtrlHome = 0x7700,
  kbCtrlPgUp = 0x8400,
  kbAltX = 0x2D00,
  kbAltG = 0x2200,
  // The digits between run on in steps of 0x0100, so Alt+5 is 0x7C00.
  kbAlt1 = 0x7800,
  kbAlt9 = 0x8000,
};

// Gives 0 for keys without a character, such as kbF1.
inline std::uint8_t CharCode(std::uint16_t keyCode) {
  return keyCode & 0xFF;
}
inline std::uint8_t ScanCode(std::uint16_t keyCode) {
  return keyCode >> 8;
}
