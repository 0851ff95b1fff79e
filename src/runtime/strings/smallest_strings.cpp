/*
 * Keeps strings and their 8-byte keys in two parallel sorted vectors: the keys narrow the search,
 * and both change at the same index.
 */
#include "runtime/strings/smallest_strings.h"

#include <algorithm>

TSmallestStrings::TSmallestStrings(std::size_t places) : Places(places) {
  Strings.reserve(places);
  Keys.reserve(places);
}

void TSmallestStrings::Keep(std::string_view text) {
  text = text.substr(0, ShortString::MaxLength);
  std::uint64_t key = OrderKey(text);
  bool full = Strings.size() == Places;
  // The first place whose string is not smaller; equal keys need the bytes.
  std::size_t at =
      static_cast<std::size_t>(std::lower_bound(Keys.begin(), Keys.end(), key) - Keys.begin());
  while (at < Strings.size() && Keys[at] == key && Strings[at].View() < text) ++at;
  // A repeat leaves before Overflow is set, as it adds no distinct string.
  if (at < Strings.size() && Strings[at].View() == text) return;
  if (full) {
    Overflow = true;
    if (at == Places) return;
    // Here at is below Places, so it is still a valid insert position after the pop.
    Strings.pop_back();
    Keys.pop_back();
  }
  Strings.insert(Strings.begin() + static_cast<std::ptrdiff_t>(at), ShortString(text));
  Keys.insert(Keys.begin() + static_cast<std::ptrdiff_t>(at), key);
}

void TSmallestStrings::Absorb(const TSmallestStrings& other) {
  for (const ShortString& text : other.Strings) Offer(text.View());
  // Strings the other one dropped are not offered here, so its overflow carries over.
  Overflow = Overflow || other.Overflow;
}
