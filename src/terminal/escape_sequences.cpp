#include "terminal/escape_sequences.h"

#include <array>
#include <string>

#include "terminal/key_codes.h"
#include "terminal/pc_keys.h"

namespace {

constexpr int MaxParams = 4;

// Numeric parameters split at ';'; an empty one reads as 0.
struct TParams {
  std::array<int, MaxParams> Values{};
  int Count = 0;
  bool Valid = true;
  int At(int i, int absent) const { return i < Count && Values[i] != 0 ? Values[i] : absent; }
};

TParams ParseParams(std::string_view text) {
  TParams params;
  TParams invalid;
  invalid.Valid = false;
  if (text.empty()) return params;
  params.Count = 1;
  for (char c : text) {
    if (c == ';') {
      if (params.Count == MaxParams) return invalid;
      ++params.Count;
    } else if (c >= '0' && c <= '9') {
      int& value = params.Values[params.Count - 1];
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

// CSI < b ; x ; y M (press, or motion with bit 32) and m (release).
std::optional<TInput> SgrMouse(std::string_view params, char final) {
  TParams p = ParseParams(params);
  if (!p.Valid || p.Count != 3 || p.Values[1] < 1 || p.Values[2] < 1) return std::nullopt;
  int code = p.Values[0];
  if (code & 64) return std::nullopt;  // wheel: the framework has no use for it
  constexpr std::uint8_t Buttons[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  TMouseReport report;
  report.Button = Buttons[code & 3];
  report.Where = {p.Values[1] - 1, p.Values[2] - 1};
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
  switch (final) {
    case 'Z': return Key(kbShiftTab);
    case 'a': return Named(TNamedKey::Up, kmShift);  // rxvt Shift+cursor keys
    case 'b': return Named(TNamedKey::Down, kmShift);
    case 'c': return Named(TNamedKey::Right, kmShift);
    case 'd': return Named(TNamedKey::Left, kmShift);
    case '~':
    case '^':
    case '$':
    case '@': {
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
    case 'M': return Key(kbEnter);  // keypad Enter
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
