#include "runtime/string_collection.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned TagBits = 24;
constexpr std::uint64_t TagMask = (std::uint64_t(1) << TagBits) - 1;
constexpr std::size_t MaxTextLength = 255;

std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDull;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ull;
  return value ^ (value >> 33);
}

std::uint64_t HashBytes(std::string_view text) {
  std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    hash = Mix(hash ^ word);
  }
  std::uint64_t tail = 0;
  for (std::size_t shift = 0; i < text.size(); ++i, shift += 8)
    tail |= std::uint64_t(static_cast<unsigned char>(text[i])) << shift;
  return Mix(hash ^ tail);
}

std::uint64_t PrefixOf(std::string_view text) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  return prefix;
}

std::string_view TextOf(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
}

}  // namespace

std::uint64_t TStringCollection::Store(std::string_view text) {
  constexpr std::size_t ChunkSize = std::size_t(1) << ChunkBits;
  if (ChunkUsed + 1 + text.size() > ChunkSize) {
    Chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(ChunkSize));
    ChunkUsed = 0;
  }
  std::uint64_t offset = std::uint64_t(Chunks.size() - 1) << ChunkBits | ChunkUsed;
  unsigned char* stored = Chunks.back().get() + ChunkUsed;
  stored[0] = static_cast<unsigned char>(text.size());
  std::memcpy(stored + 1, text.data(), text.size());
  ChunkUsed += 1 + text.size();
  return offset;
}

const unsigned char* TStringCollection::Stored(std::uint64_t offset) const {
  return Chunks[offset >> ChunkBits].get() + (offset & ((std::uint64_t(1) << ChunkBits) - 1));
}

bool TStringCollection::Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const {
  std::size_t mask = Slots.size() - 1;
  std::uint64_t tag = hash >> (64 - TagBits);
  for (slot = hash & mask; Slots[slot] != 0; slot = (slot + 1) & mask) {
    if ((Slots[slot] & TagMask) == tag && TextOf(Stored((Slots[slot] >> TagBits) - 1)) == text)
      return true;
  }
  return false;
}

void TStringCollection::GrowSlots() {
  std::vector<std::uint64_t> old = std::move(Slots);
  Slots.assign(old.empty() ? 64 : old.size() * 2, 0);
  for (std::uint64_t value : old) {
    if (value == 0) continue;
    std::string_view text = TextOf(Stored((value >> TagBits) - 1));
    std::size_t slot;
    Find(text, HashBytes(text), slot);
    Slots[slot] = value;
  }
}

void TStringCollection::Insert(std::string_view text) {
  text = text.substr(0, MaxTextLength);
  if ((Entries.size() + 1) * 2 > Slots.size()) GrowSlots();
  std::uint64_t hash = HashBytes(text);
  std::size_t slot;
  if (Find(text, hash, slot)) return;
  std::uint64_t offset = Store(text);
  Slots[slot] = (offset + 1) << TagBits | hash >> (64 - TagBits);
  Entries.push_back({PrefixOf(text), Stored(offset)});
}

void TStringCollection::Sort() const {
  auto less = [](const TEntry& a, const TEntry& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
    return TextOf(a.Text) < TextOf(b.Text);
  };
  auto middle = Entries.begin() + static_cast<std::ptrdiff_t>(SortedCount);
  std::sort(middle, Entries.end(), less);
  std::inplace_merge(Entries.begin(), middle, Entries.end(), less);
  SortedCount = Entries.size();
}

std::size_t TStringCollection::Count() const {
  if (SortedCount != Entries.size()) Sort();
  return Entries.size();
}

std::string_view TStringCollection::At(std::size_t index) const {
  if (index >= Count()) return {};
  return TextOf(Entries[index].Text);
}
