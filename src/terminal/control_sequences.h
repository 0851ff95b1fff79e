#pragma once

#include <array>
#include <cstddef>
#include <string_view>

/// Every control sequence the launcher sends, and the ones it reads back
/// whole (the paste markers), by name: what one terminal needs differently
/// is changed here once.
namespace Vt {

inline constexpr std::string_view Csi = "\x1b[";

inline constexpr std::string_view CarriageReturn = "\r";
inline constexpr std::string_view LineFeed = "\n";
inline constexpr std::string_view NewLine = "\r\n";

// Cursor: the final bytes of CSI n A/B/C/D/G (a count of 1 may be left out)
// and CSI row ; column H (1-based, both 1 when left out).
inline constexpr char CursorUp = 'A';
inline constexpr char CursorDown = 'B';
inline constexpr char CursorForward = 'C';
inline constexpr char CursorBack = 'D';
inline constexpr char CursorColumn = 'G';
inline constexpr char CursorPosition = 'H';
inline constexpr std::string_view CursorHome = "\x1b[H";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";
inline constexpr std::string_view HideCursor = "\x1b[?25l";
// DECSC and DECRC: the cursor with the pen, origin mode and character sets.
inline constexpr std::string_view SaveCursor = "\0337";
inline constexpr std::string_view RestoreCursor = "\0338";

// SGR: CSI parameters m. Colours 30-37 (ANSI order), +60 bright, +10 for
// the background; 38;2 and 48;2 take r;g;b.
inline constexpr char SgrEnd = 'm';
inline constexpr std::string_view SgrSeparator = ";";
inline constexpr std::string_view SgrResetParameter = "0;";
inline constexpr std::string_view SgrNormalIntensityParameter = "22;";
inline constexpr unsigned SgrForeground = 30;
inline constexpr unsigned SgrBright = 60;
inline constexpr unsigned SgrBackground = 10;
inline constexpr std::string_view SgrRgbForeground = "38;2;";
inline constexpr std::string_view SgrRgbBackground = "48;2;";
inline constexpr std::string_view ResetAttributes = "\x1b[0m";

inline constexpr std::string_view ClearScreen = "\x1b[2J";
inline constexpr std::string_view FullScrollRegion = "\x1b[r";
inline constexpr std::string_view InsertModeOff = "\x1b[4l";
inline constexpr std::string_view NormalScreen = "\x1b[?5l";
inline constexpr std::string_view OriginModeOff = "\x1b[?6l";
inline constexpr std::string_view AutowrapOn = "\x1b[?7h";
// Leaves the alternate screen without clearing the main one or moving the
// cursor: 1047 clears urxvt's main screen in the current background, and
// 1049 homes the cursor in xterm, urxvt and VTE when the main screen shows.
inline constexpr std::string_view MainScreen = "\x1b[?47l";

// Character sets: G0 and G1 designations, and the shifts between them.
inline constexpr std::string_view G0Ascii = "\x1b(B";
inline constexpr std::string_view G1Ascii = "\x1b)B";
inline constexpr std::string_view G1Graphics = "\x1b)0";
inline constexpr std::string_view ShiftIn = "\x0f";   // SI: G0 into GL
inline constexpr std::string_view ShiftOut = "\x0e";  // SO: G1 into GL

// Key forms a program may have asked for: the kitty keyboard protocol,
// xterm's modifyOtherKeys, application cursor keys (DECCKM) and keypad.
inline constexpr std::string_view KittyKeysOff = "\x1b[=0u";
inline constexpr std::string_view ModifyOtherKeysOff = "\x1b[>4;0m";
inline constexpr std::string_view CursorKeysNormal = "\x1b[?1l";
inline constexpr std::string_view KeypadNumeric = "\x1b>";
inline constexpr std::string_view FocusReportsOff = "\x1b[?1004l";

// Mouse tracking of presses and releases (1000), of motion while a button
// is held (1002), SGR coordinates (1006).
inline constexpr std::string_view MousePressesOn = "\x1b[?1000h";
inline constexpr std::string_view MousePressesOff = "\x1b[?1000l";
inline constexpr std::string_view MouseDragsOn = "\x1b[?1002h";
inline constexpr std::string_view MouseDragsOff = "\x1b[?1002l";
inline constexpr std::string_view MouseSgrOn = "\x1b[?1006h";
inline constexpr std::string_view MouseSgrOff = "\x1b[?1006l";

// Every mouse mode and encoding a program may set: X10 (9), presses (1000),
// highlight (1001), drags (1002), all motion (1003), UTF-8 (1005), SGR
// (1006), urxvt (1015) and SGR pixels (1016).
inline constexpr std::string_view MouseModesOff =
    "\x1b[?9;1000;1001;1002;1003;1005;1006;1015;1016l";

inline constexpr std::string_view BracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view BracketedPasteOff = "\x1b[?2004l";
inline constexpr std::string_view PasteStart = "\x1b[200~";
inline constexpr std::string_view PasteEnd = "\x1b[201~";

/// The named sequences one after the other, as one sequence of static
/// storage (for writes that must go out whole, built without allocating).
template <const std::string_view&... Parts>
struct TJoined {
  static constexpr std::size_t Size = (Parts.size() + ...);
  static constexpr std::array<char, Size> Bytes = [] {
    std::array<char, Size> bytes{};
    std::size_t at = 0;
    for (std::string_view part : {Parts...})
      for (char c : part) bytes[at++] = c;
    return bytes;
  }();
};
template <const std::string_view&... Parts>
inline constexpr std::string_view Join{TJoined<Parts...>::Bytes.data(), TJoined<Parts...>::Size};

}  // namespace Vt
