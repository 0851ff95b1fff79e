#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/strings/short_string.h"
#include "runtime/strings/string_words.h"

/// The first 8 bytes of a string as a big-endian number, zeros past its end:
/// a larger key means a larger string in byte order.
inline std::uint64_t OrderKey(std::string_view text) {
  return __builtin_bswap64(LittleWord(text.data(), text.size()));
}

/// The smallest distinct strings offered, up to a fixed number of them, in
/// ascending byte order, and whether more distinct strings than that were
/// offered. A string that sorts after the last one kept while all places are
/// taken is dropped after one comparison of its first 8 bytes, or of the
/// whole string when those tie.
class TSmallestStrings {
 public:
  explicit TSmallestStrings(std::size_t places);

  /// Keeps a copy of the string (cut at 255) if it is among the smallest.
  void Offer(std::string_view text) {
    if (Strings.size() == Places) {
      if (Places == 0) {
        Overflow = true;
        return;
      }
      std::uint64_t key = OrderKey(text);
      if (key < Keys.back()) return Keep(text);
      // Tied keys (titles that share their first 8 bytes) are decided by
      // the whole string against the last one kept.
      if (key == Keys.back()) {
        std::string_view last = Strings.back().View();
        text = text.substr(0, ShortString::MaxLength);
        if (text < last) return Keep(text);
        if (text == last) return;
      }
      Overflow = true;
      return;
    }
    Keep(text);
  }
  /// Offers every string another one holds.
  void Absorb(const TSmallestStrings& other);

  std::size_t Count() const { return Strings.size(); }
  std::string_view At(std::size_t index) const { return Strings[index].View(); }
  /// True when more distinct strings were offered than there are places.
  bool Overflowed() const { return Overflow; }

 private:
  void Keep(std::string_view text);

  std::size_t Places;
  std::vector<ShortString> Strings;
  std::vector<std::uint64_t> Keys;
  bool Overflow = false;
};
