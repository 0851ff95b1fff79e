#include "app/shown_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 character that starts at `at` when it is well
// formed (shortest form, no surrogate, at most U+10FFFF) and no C1 control;
// else 0.
std::size_t PrintableCharacter(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  unsigned char first = byte(0);
  if (first >= 0x20 && first < 0x7F) return 1;
  std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                       : first >= 0xE0 && first <= 0xEF ? 3
                       : first >= 0xF0 && first <= 0xF4 ? 4
                                                        : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(1);
  if (first == 0xC2 && second < 0xA0) return 0;   // U+0080..U+009F, the C1 controls
  if (first == 0xE0 && second < 0xA0) return 0;   // overlong
  if (first == 0xED && second >= 0xA0) return 0;  // surrogates
  if (first == 0xF0 && second < 0x90) return 0;   // overlong
  if (first == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return length;
}

bool NeedsEscapes(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = PrintableCharacter(text, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

// `text` with every byte of no printable character as \xHH, and `special`
// characters after a backslash.
std::string Escaped(std::string_view text, std::string_view special) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = PrintableCharacter(text, at);
    if (length == 0) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
      shown += escaped;
      ++at;
      continue;
    }
    if (length == 1 && special.find(text[at]) != std::string_view::npos) shown += '\\';
    shown.append(text, at, length);
    at += length;
  }
  return shown;
}

bool PlainWord(std::string_view name) {
  if (name.empty()) return false;
  for (char byte : name) {
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= '0' && byte <= '9') ||
                 std::string_view("_./+-,:@%=").find(byte) != std::string_view::npos;
    if (!plain) return false;
  }
  return true;
}

// `body` between `open` and `close`, appended in turn: a literal plus a
// temporary string draws a false -Wrestrict from g++ 12 in release builds.
std::string Enclosed(std::string_view open, std::string_view body, std::string_view close) {
  std::string enclosed(open);
  enclosed += body;
  enclosed += close;
  return enclosed;
}

}  // namespace

std::string Quoted(std::string_view value) {
  return Enclosed("\"", Escaped(value, ""), "\"");
}

std::string ShellWord(std::string_view name) {
  std::string word(name.substr(0, 1) == "-" ? "./" : "");
  word += name;
  if (PlainWord(word)) return word;
  if (NeedsEscapes(word)) return Enclosed("$'", Escaped(word, "\\'"), "'");
  std::string quoted = "'";
  for (char byte : word) quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
  return quoted + "'";
}
