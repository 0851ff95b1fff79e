#pragma once

#include <string>
#include <string_view>

#include "utf8_append.h"

/// Output bytes made well-formed UTF-8 for the terminal emulator, as a
/// terminal shows them: every ill-formed sequence (its longest part that
/// could begin a character) becomes one U+FFFD, and the rest passes as it
/// is. libvterm 0.1.4 overruns a buffer on some ill-formed runs (FB 08 E5 4C:
/// two of them around a backspace), which on a big-endian machine overwrites
/// a pointer. A character split between two reads is held until its end.
class TUtf8Mender {
 public:
  std::string Mend(std::string_view bytes) {
    std::string out;
    out.reserve(Held.size() + bytes.size());
    for (char each : bytes) Take(out, static_cast<unsigned char>(each));
    return out;
  }

 private:
  // The continuation bytes a lead byte wants, and the range its first one
  // must fall in (no overlong forms, surrogates or code points past U+10FFFF).
  struct TLead {
    int Wanted;
    unsigned char Low, High;
  };
  static TLead LeadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
    if (byte == 0xE0) return {2, 0xA0, 0xBF};
    if (byte == 0xED) return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
    if (byte == 0xF0) return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
    if (byte == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
  }

  void Take(std::string& out, unsigned char byte) {
    if (!Held.empty()) {
      bool first = Held.size() == 1;
      unsigned char low = first ? Lead.Low : 0x80, high = first ? Lead.High : 0xBF;
      if (byte >= low && byte <= high) {
        Held += static_cast<char>(byte);
        if (static_cast<int>(Held.size()) == Lead.Wanted + 1) {
          out += Held;
          Held.clear();
        }
        return;
      }
      AppendUtf8(out, U'\uFFFD');
      Held.clear();
    }
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (Lead = LeadOf(byte); Lead.Wanted != 0) {
      Held = static_cast<char>(byte);
    } else {
      AppendUtf8(out, U'\uFFFD');
    }
  }

  std::string Held;  // a character begun but not ended
  TLead Lead{};
};
