#include "terminal/escape_sequences.h"

#include <array>
#include <string>

#include "terminal/key_codes.h"
#include "terminal/pc_keys.h"

namespace {

constexpr int MaxParams = 4;
constexpr int MaxSubParams = 3;

// Numeric parameters split at ';', each with sub-parameters split at ':'
// (the kitty keyboard protocol's); an empty one reads as 0.
struct TParams {
  std::array<std::array<int, MaxSubParams>, MaxParams> Values{};
  int Count = 0;
  bool Valid = true;
  int At(int i, int absent) const { return Sub(i, 0, absent); }
  int Sub(int i, int j, int absent) const {
    return i < Count && Values[i][j] != 0 ? Values[i][j] : absent;
  }
};

TParams ParseParams(std::string_view text) {
  TParams params;
  TParams invalid;
  invalid.Valid = false;
  if (text.empty()) return params;
  params.Count = 1;
  int sub = 0;
  for (char c : text) {
    if (c == ';') {
      if (params.Count == MaxParams) return invalid;
      ++params.Count;
      sub = 0;
    } else if (c == ':') {
      if (++sub == MaxSubParams) return invalid;
    } else if (c >= '0' && c <= '9') {
      int& value = params.Values[params.Count - 1][sub];
      if (value > 9999) return invalid;
      value = value * 10 + (c - '0');
    } else {
      return invalid;
    }
  }
  return params;
}

std::optional<TInput> Key(std::uint16_t code) {
  if (code == 0) return std::nullopt;
  return TInput::Key(code);
}

std::optional<TInput> Named(TNamedKey key, std::uint8_t modifiers) {
  return Key(NamedKeyCode(key, modifiers));
}

// xterm's modifier parameter is 1 + the modifier bits.
std::uint8_t Modifiers(int parameter) {
  return parameter > 1 ? static_cast<std::uint8_t>((parameter - 1) & 7) : 0;
}

// Final letters shared by CSI and SS3: cursor keys, Home, End, F1-F4.
std::optional<TInput> LetterKey(char final, std::uint8_t modifiers) {
  switch (final) {
    case 'A': return Named(TNamedKey::Up, modifiers);
    case 'B': return Named(TNamedKey::Down, modifiers);
    case 'C': return Named(TNamedKey::Right, modifiers);
    case 'D': return Named(TNamedKey::Left, modifiers);
    case 'E': return Named(TNamedKey::Center, modifiers);
    case 'H': return Named(TNamedKey::Home, modifiers);
    case 'F': return Named(TNamedKey::End, modifiers);
    case 'P': return Named(TNamedKey::F1, modifiers);
    case 'Q': return Named(TNamedKey::F2, modifiers);
    case 'R': return Named(TNamedKey::F3, modifiers);
    case 'S': return Named(TNamedKey::F4, modifiers);
    default: return std::nullopt;
  }
}

// VT220 numbers of ESC [ n ~ (rxvt: same numbers with ^ $ @).
std::optional<TNamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return TNamedKey::Home;
    case 2: return TNamedKey::Ins;
    case 3: return TNamedKey::Del;
    case 4:
    case 8: return TNamedKey::End;
    case 5: return TNamedKey::PgUp;
    case 6: return TNamedKey::PgDn;
    case 11: return TNamedKey::F1;
    case 12: return TNamedKey::F2;
    case 13: return TNamedKey::F3;
    case 14: return TNamedKey::F4;
    case 15: return TNamedKey::F5;
    case 17: return TNamedKey::F6;
    case 18: return TNamedKey::F7;
    case 19: return TNamedKey::F8;
    case 20: return TNamedKey::F9;
    case 21: return TNamedKey::F10;
    case 23: return TNamedKey::F11;
    case 24: return TNamedKey::F12;
    default: return std::nullopt;
  }
}

// The kitty protocol's keypad keys from 57399: 0-9 . / * - + Enter = and
// the separator, then the cursor block from 57417.
std::optional<TInput> KeypadKey(int code, std::uint8_t modifiers) {
  constexpr int First = 57399;
  constexpr std::string_view Characters = "0123456789./*-+\r=,";
  constexpr TNamedKey CursorBlock[] = {TNamedKey::Left, TNamedKey::Right, TNamedKey::Up,
                                       TNamedKey::Down, TNamedKey::PgUp,  TNamedKey::PgDn,
                                       TNamedKey::Home, TNamedKey::End,   TNamedKey::Ins,
                                       TNamedKey::Del,  TNamedKey::Center};
  int index = code - First;
  if (index < 0) return std::nullopt;
  if (index < static_cast<int>(Characters.size()))
    return Key(ModifiedKeyCode(static_cast<unsigned char>(Characters[index]), 0, modifiers));
  index -= static_cast<int>(Characters.size());
  if (index < static_cast<int>(std::size(CursorBlock))) return Named(CursorBlock[index], modifiers);
  return std::nullopt;
}

// CSI code[:shifted] ; m[:event] ; text u: a key of the kitty protocol, and
// of xterm's modifyOtherKeys in its CSI u form. Codes from 57344 are keys
// without a character (modifiers alone, locks, media keys): none but the
// keypad's mean anything here.
std::optional<TInput> CodeKey(int code, int shifted, std::uint8_t modifiers) {
  if (code >= 57344) return KeypadKey(code, modifiers);
  return Key(ModifiedKeyCode(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(shifted),
                             modifiers));
}

// CSI < b ; x ; y M (press, or motion with bit 32) and m (release).
std::optional<TInput> SgrMouse(std::string_view params, char final) {
  TParams p = ParseParams(params);
  int code = p.At(0, 0);
  int x = p.At(1, 0);
  int y = p.At(2, 0);
  if (!p.Valid || p.Count != 3 || x < 1 || y < 1) return std::nullopt;
  if (code & 64) return std::nullopt;  // wheel: the framework has no use for it
  constexpr std::uint8_t Buttons[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  TMouseReport report;
  report.Button = Buttons[code & 3];
  report.Where = {x - 1, y - 1};
  if (final == 'm') {
    report.Action = TMouseReport::Release;
  } else if (code & 32) {
    report.Action = TMouseReport::Move;
  } else {
    report.Action = TMouseReport::Press;
  }
  if (report.Button == 0 && report.Action != TMouseReport::Release) return std::nullopt;
  return TInput::Pointer(report);
}

}  // namespace

std::optional<TInput> CsiInput(std::string_view body) {
  char final = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  if (!params.empty() && params[0] == '<') {
    if (final != 'M' && final != 'm') return std::nullopt;
    return SgrMouse(params.substr(1), final);
  }
  // ESC [ [ A to E: the Linux console's F1 to F5.
  if (params == "[") {
    if (final < 'A' || final > 'E') return std::nullopt;
    return Named(static_cast<TNamedKey>(static_cast<int>(TNamedKey::F1) + (final - 'A')), 0);
  }
  TParams p = ParseParams(params);
  if (!p.Valid) return std::nullopt;
  // The kitty protocol's event type after the modifiers: 3 is a release.
  if (p.Sub(1, 1, 1) == 3) return std::nullopt;
  switch (final) {
    case 'u': return CodeKey(p.At(0, 0), p.Sub(0, 1, 0), Modifiers(p.At(1, 1)));
    case 'Z': return Key(kbShiftTab);
    case 'a': return Named(TNamedKey::Up, kmShift);  // rxvt Shift+cursor keys
    case 'b': return Named(TNamedKey::Down, kmShift);
    case 'c': return Named(TNamedKey::Right, kmShift);
    case 'd': return Named(TNamedKey::Left, kmShift);
    case '~':
    case '^':
    case '$':
    case '@': {
      // CSI 27 ; m ; code ~: xterm's modifyOtherKeys.
      if (final == '~' && p.At(0, 0) == 27 && p.Count == 3)
        return CodeKey(p.At(2, 0), 0, Modifiers(p.At(1, 1)));
      std::optional<TNamedKey> key = TildeKey(p.At(0, 0));
      if (!key) return std::nullopt;
      // rxvt marks the modifiers by the final byte instead of a parameter.
      std::uint8_t modifiers = final == '^'   ? kmCtrl
                               : final == '$' ? kmShift
                               : final == '@' ? kmCtrl | kmShift
                                              : Modifiers(p.At(1, 1));
      return Named(*key, modifiers);
    }
    default:
      // ESC [ A, and ESC [ 1 ; m A with xterm modifiers.
      if (p.Count > 2 || (p.Count == 2 && p.At(0, 1) != 1)) return std::nullopt;
      return LetterKey(final, Modifiers(p.At(1, 1)));
  }
}

std::optional<TInput> Ss3Input(std::string_view body) {
  char final = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  TParams p = ParseParams(params);
  if (!p.Valid || p.Count > 2) return std::nullopt;
  // Old xterms send ESC O 5 P; newer ESC O 1 ; 5 P.
  std::uint8_t modifiers = Modifiers(p.Count == 2 ? p.At(1, 1) : p.At(0, 1));
  switch (final) {
    case 'a': return Named(TNamedKey::Up, kmCtrl);  // rxvt Ctrl+cursor keys
    case 'b': return Named(TNamedKey::Down, kmCtrl);
    case 'c': return Named(TNamedKey::Right, kmCtrl);
    case 'd': return Named(TNamedKey::Left, kmCtrl);
    case 'M': return Key(ModifiedKeyCode('\r', 0, modifiers));  // keypad Enter
    default: break;
  }
  // Keypad in application mode: ESC O j to y are * + , - . / 0-9.
  if (final >= 'j' && final <= 'y')
    return Key(PlainKeyCode(static_cast<std::uint8_t>(final - 'j' + '*')));
  return LetterKey(final, modifiers);
}

std::optional<TInput> X10MouseInput(std::string_view bytes) {
  int code = static_cast<unsigned char>(bytes[0]) - 32;
  int x = static_cast<unsigned char>(bytes[1]) - 33;
  int y = static_cast<unsigned char>(bytes[2]) - 33;
  if (code < 0 || x < 0 || y < 0) return std::nullopt;
  char final = (code & 3) == 3 ? 'm' : 'M';
  return SgrMouse(std::to_string(code) + ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1),
                  final);
}
