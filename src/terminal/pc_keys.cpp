#include "terminal/pc_keys.h"

#include "runtime/strings/cp437.h"
#include "terminal/key_codes.h"

namespace {

// Scan code of the key that types each printable ASCII character (US layout).
constexpr std::uint8_t AsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 - 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

std::uint8_t ScanOf(std::uint8_t byte) {
  return AsciiScan[byte - 0x20];
}

// The code page 437 byte (0x80 and up) of a code point; 0 if there is none.
std::uint8_t Cp437Byte(std::uint32_t codePoint) {
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    if (Cp437CodePoint(static_cast<unsigned char>(byte)) == codePoint)
      return static_cast<std::uint8_t>(byte);
  return 0;
}

// A letter a to z with bit 8 set: the eighth-bit Meta form of Alt+letter.
bool IsMetaLetter(std::uint32_t code) {
  return code >= 0xE1 && code <= 0xFA;
}

// Plain, Shift, Ctrl and Alt scan codes of each named key.
struct TNamedCodes {
  std::uint8_t Plain, Shift, Ctrl, Alt;
};
constexpr TNamedCodes NamedCodes[] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0},  // Up Down
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D},  // Left Right
    {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},  // Home End
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1},  // PgUp PgDn
    {0x52, 0x52, 0x92, 0xA2}, {0x53, 0x53, 0x93, 0xA3},  // Ins Del
    {0x4C, 0x4C, 0x8F, 0x00},                            // keypad 5
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},  // F1 F2
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},  // F3 F4
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F5 F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},  // F7 F8
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},  // F9 F10
    {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F11 F12
};

}  // namespace

std::uint16_t NamedKeyCode(TNamedKey key, std::uint8_t modifiers) {
  const TNamedCodes& codes = NamedCodes[static_cast<int>(key)];
  std::uint8_t scan = (modifiers & kmAlt)     ? codes.Alt
                      : (modifiers & kmCtrl)  ? codes.Ctrl
                      : (modifiers & kmShift) ? codes.Shift
                                              : codes.Plain;
  return static_cast<std::uint16_t>(scan << 8);
}

std::uint16_t PlainKeyCode(std::uint8_t byte) {
  switch (byte) {
    case 0x0D: return kbEnter;
    case 0x09: return kbTab;
    case 0x08:
    case 0x7F: return kbBack;
    case 0x1B: return kbEsc;
    case 0x00: return 0x0300;  // Ctrl+@ (Ctrl+2 on the PC)
    case 0x1C: return 0x2B1C;  // Ctrl+Backslash
    case 0x1D: return 0x1B1D;  // Ctrl+]
    case 0x1E: return 0x071E;  // Ctrl+^ (Ctrl+6)
    case 0x1F: return 0x0C1F;  // Ctrl+_ (Ctrl+-)
    default: break;
  }
  if (byte < 0x20) return static_cast<std::uint16_t>(ScanOf(byte + 0x60) << 8 | byte);
  if (byte < 0x7F) return static_cast<std::uint16_t>(ScanOf(byte) << 8 | byte);
  return byte;
}

std::uint16_t AltKeyCode(std::uint8_t byte) {
  if (byte == 0x7F) return kbAltBack;
  if (byte < 0x20 || byte > 0x7E) return 0;
  std::uint8_t scan = ScanOf(byte);
  if (byte == ' ') return kbSpace;
  // The digit row (1 to 9, 0, -, =) has the codes 0x78 to 0x83 under Alt.
  if (scan >= 0x02 && scan <= 0x0D) return static_cast<std::uint16_t>((scan - 0x02 + 0x78) << 8);
  return static_cast<std::uint16_t>(scan << 8);
}

std::uint16_t ModifiedKeyCode(std::uint32_t code, std::uint32_t shifted, std::uint8_t modifiers) {
  switch (code) {
    case 0x09: return (modifiers & kmShift) ? kbShiftTab : kbTab;
    case 0x0D: return (modifiers & kmCtrl) ? kbCtrlEnter : kbEnter;
    case 0x1B: return PlainKeyCode(static_cast<std::uint8_t>(code));
    case 0x08:
    case 0x7F: return (modifiers & kmAlt) ? kbAltBack : kbBack;
    default: break;
  }
  // The launcher acts on no printable character above 127.
  if (code < 0x20 || code > 0x7E) return 0;
  if (modifiers & kmShift) {
    if (shifted >= 0x20 && shifted <= 0x7E) {
      code = shifted;
    } else if (code >= 'a' && code <= 'z') {
      code -= 'a' - 'A';
    }
  }
  auto byte = static_cast<std::uint8_t>(code);
  if (modifiers & kmAlt) return AltKeyCode(byte);
  // Ctrl turns @ to _, the letters and the space into their control bytes.
  bool hasControl = (byte >= '@' && byte <= '_') || (byte >= 'a' && byte <= 'z') || byte == ' ';
  if ((modifiers & kmCtrl) && hasControl) return PlainKeyCode(byte & 0x1F);
  return PlainKeyCode(byte);
}

std::uint16_t Utf8KeyCode(std::uint32_t codePoint) {
  if (codePoint < 0x80) return PlainKeyCode(static_cast<std::uint8_t>(codePoint));
  if (IsMetaLetter(codePoint)) return AltKeyCode(static_cast<std::uint8_t>(codePoint - 0x80));
  return Cp437Byte(codePoint);
}

std::uint16_t OneByteKeyCode(std::uint8_t byte, std::uint8_t cp437) {
  if (IsMetaLetter(byte)) return AltKeyCode(static_cast<std::uint8_t>(byte - 0x80));
  return cp437;
}
