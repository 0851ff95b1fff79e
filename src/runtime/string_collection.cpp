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

// Bytes from..from+7 as a big-endian number, zero past the end.
std::uint64_t WordAt(std::string_view text, std::size_t from) {
  std::uint64_t word = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    word = word << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  return word;
}

std::uint64_t SlotValue(std::uint64_t offset, std::uint64_t hash) {
  return (offset + 1) << TagBits | hash >> (64 - TagBits);
}

std::string_view TextOf(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
}

}  // namespace

std::uint64_t TStringCollection::Store(std::string_view text) const {
  constexpr std::size_t ChunkSize = std::size_t(1) << ChunkBits;
  if (Chunks.empty() || ChunkFill.back() + 1 + text.size() > ChunkSize) {
    Chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(ChunkSize));
    ChunkFill.push_back(0);
  }
  std::size_t& fill = ChunkFill.back();
  std::uint64_t offset = std::uint64_t(Chunks.size() - 1) << ChunkBits | fill;
  unsigned char* stored = Chunks.back().get() + fill;
  stored[0] = static_cast<unsigned char>(text.size());
  std::memcpy(stored + 1, text.data(), text.size());
  fill += 1 + text.size();
  return offset;
}

const unsigned char* TStringCollection::Stored(std::uint64_t offset) const {
  return Chunks[offset >> ChunkBits].get() + (offset & ((std::uint64_t(1) << ChunkBits) - 1));
}

// A string's home slot is the top SlotBits bits of its hash and its tag the
// top TagBits: up to 2^TagBits slots the tag alone gives the home, so the
// table grows without touching the arena.
std::size_t TStringCollection::Home(std::uint64_t hash) const {
  return hash >> (64 - SlotBits);
}

bool TStringCollection::Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const {
  std::size_t mask = Slots.size() - 1;
  std::uint64_t tag = hash >> (64 - TagBits);
  for (slot = Home(hash); Slots[slot] != 0; slot = (slot + 1) & mask) {
    if ((Slots[slot] & TagMask) == tag && TextOf(Stored((Slots[slot] >> TagBits) - 1)) == text)
      return true;
  }
  return false;
}

void TStringCollection::GrowSlots() const {
  std::vector<std::uint64_t> old = std::move(Slots);
  SlotBits = old.empty() ? 6 : SlotBits + 1;
  Slots.assign(std::size_t(1) << SlotBits, 0);
  std::size_t mask = Slots.size() - 1;
  if (SlotBits <= TagBits) {
    // Old slots in order land in ascending homes: the writes stream.
    for (std::uint64_t value : old) {
      if (value == 0) continue;
      std::size_t slot = (value & TagMask) >> (TagBits - SlotBits);
      while (Slots[slot] != 0) slot = (slot + 1) & mask;
      Slots[slot] = value;
    }
    return;
  }
  // A table this large needs every hash again; the arena holds each string
  // once and is walked in order.
  for (std::size_t chunk = 0; chunk < Chunks.size(); ++chunk) {
    for (std::size_t at = 0; at < ChunkFill[chunk]; at += 1 + Chunks[chunk][at]) {
      std::string_view text = TextOf(Chunks[chunk].get() + at);
      std::uint64_t hash = HashBytes(text);
      std::size_t slot;
      Find(text, hash, slot);
      Slots[slot] = SlotValue(std::uint64_t(chunk) << ChunkBits | at, hash);
    }
  }
}

void TStringCollection::PrefetchCandidate(std::uint64_t hash) const {
  std::size_t mask = Slots.size() - 1;
  std::uint64_t tag = hash >> (64 - TagBits);
  for (std::size_t slot = Home(hash); Slots[slot] != 0; slot = (slot + 1) & mask) {
    if ((Slots[slot] & TagMask) == tag) {
      __builtin_prefetch(Stored((Slots[slot] >> TagBits) - 1));
      return;
    }
  }
}

void TStringCollection::InsertNow(std::string_view text, std::uint64_t hash) const {
  std::size_t slot;
  if (Find(text, hash, slot)) return;
  std::uint64_t offset = Store(text);
  Slots[slot] = SlotValue(offset, hash);
  TEntry& entry = Entries.emplace_back();
  for (std::size_t i = 0; i < PrefixWords; ++i) entry.Prefix[i] = WordAt(text, 8 * i);
  entry.Text = Stored(offset);
}

void TStringCollection::InsertOldest() const {
  const TPending& oldest = Queue[QueueFirst];
  InsertNow({oldest.Bytes, oldest.Length}, oldest.Hash);
  QueueFirst = (QueueFirst + 1) % QueueLength;
  --QueueCount;
}

void TStringCollection::Drain() const {
  while (QueueCount != 0) InsertOldest();
}

void TStringCollection::Insert(std::string_view text) {
  text = text.substr(0, MaxTextLength);
  if ((Entries.size() + QueueCount + 1) * 2 > Slots.size()) {
    Drain();
    GrowSlots();
  }
  // A string's table slot is fetched when it joins the queue, a possibly
  // equal string when it is half-way through, and the two are compared
  // when it leaves: each step finds its memory in the cache.
  std::uint64_t hash = HashBytes(text);
  __builtin_prefetch(&Slots[Home(hash)]);
  if (QueueCount == QueueLength) InsertOldest();
  TPending& added = Queue[(QueueFirst + QueueCount++) % QueueLength];
  added.Hash = hash;
  added.Length = text.copy(added.Bytes, text.size());
  if (QueueCount > QueueLength / 2)
    PrefetchCandidate(Queue[(QueueFirst + QueueCount - 1 - QueueLength / 2) % QueueLength].Hash);
}

void TStringCollection::Sort() const {
  auto less = [](const TEntry& a, const TEntry& b) {
    for (std::size_t i = 0; i < PrefixWords; ++i)
      if (a.Prefix[i] != b.Prefix[i]) return a.Prefix[i] < b.Prefix[i];
    return TextOf(a.Text) < TextOf(b.Text);
  };
  auto middle = Entries.begin() + static_cast<std::ptrdiff_t>(SortedCount);
  std::sort(middle, Entries.end(), less);
  std::inplace_merge(Entries.begin(), middle, Entries.end(), less);
  SortedCount = Entries.size();
}

std::size_t TStringCollection::Count() const {
  Drain();
  if (SortedCount != Entries.size()) Sort();
  return Entries.size();
}

std::string_view TStringCollection::At(std::size_t index) const {
  if (index >= Count()) return {};
  return TextOf(Entries[index].Text);
}
