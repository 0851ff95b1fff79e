#pragma once

#include <cstdint>

/// Modifier bits as xterm encodes them (parameter - 1).
enum : std::uint8_t {
  kmShift = 1,
  kmAlt = 2,
  kmCtrl = 4,
};

/// Keys with a distinct PC code under Shift, Ctrl and Alt.
enum class TNamedKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Center,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

/// PC code of a named key under the modifiers; Alt wins over Ctrl, Ctrl
/// over Shift, as on the PC keyboard. 0 where the PC has no code.
std::uint16_t NamedKeyCode(TNamedKey key, std::uint8_t modifiers);

/// PC code of a byte typed alone: printable ASCII with its scan code, the
/// control characters as Ctrl+letter (CR is Enter, LF Ctrl+J, TAB Tab, BS
/// and DEL Backspace), bytes from 0x80 as characters with scan code 0.
std::uint16_t PlainKeyCode(std::uint8_t byte);

/// PC code of Alt with a printable ASCII character or DEL (ESC followed by
/// it); 0 where the PC has none.
std::uint16_t AltKeyCode(std::uint8_t byte);

/// PC code of a key a terminal reports by its character and modifiers (the
/// kitty keyboard protocol's CSI code ; m u, xterm's modifyOtherKeys CSI 27 ;
/// m ; code ~): the code the same key gives where the terminal sends plain
/// bytes, but Ctrl+Enter, which has a code of its own. `shifted` is the
/// character under Shift when the terminal says it, else 0. 0 for a key the
/// launcher has no code for.
std::uint16_t ModifiedKeyCode(std::uint32_t code, std::uint32_t shifted, std::uint8_t modifiers);

/// PC code of a character that arrived as UTF-8: U+00E1 to U+00FA are the
/// eighth-bit Meta form of Alt+a to Alt+z (the letter with bit 8 set),
/// others the code page 437 character with scan code 0; 0 where code page
/// 437 has none.
std::uint16_t Utf8KeyCode(std::uint32_t codePoint);

/// PC code of a byte from 0x80 in a one-byte character set: 0xE1 to 0xFA
/// are the eighth-bit Meta form of Alt+a to Alt+z, others the code page 437
/// character `cp437` (0: none) that the byte stands for.
std::uint16_t OneByteKeyCode(std::uint8_t byte, std::uint8_t cp437);
