#include "runtime/sorted_set_builder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/short_string.h"
#include "runtime/smallest_strings.h"
#include "runtime/stored_string.h"

namespace {

constexpr std::size_t MinBufferSize = 512;

// A stored string equals a text: the length, then the bytes 8 at a time
// (titles are short; a library call would cost more than the comparison).
bool Equal(const unsigned char* stored, std::string_view text) {
  if (stored[0] != text.size()) return false;
  const unsigned char* bytes = stored + 1;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, bytes + i, 8);
    std::memcpy(&b, text.data() + i, 8);
    if (a != b) return false;
  }
  return std::memcmp(bytes + i, text.data() + i, text.size() - i) == 0;
}

// Byte order of two strings that agree before byte `from`: 8 bytes at a
// time as big-endian keys, then the shorter first.
bool LessFrom(std::string_view a, std::string_view b, std::size_t from) {
  for (;; from += 8) {
    if (from >= a.size() || from >= b.size()) return a.size() < b.size();
    std::uint64_t keyA = OrderKey(a.substr(from)), keyB = OrderKey(b.substr(from));
    if (keyA != keyB) return keyA < keyB;
  }
}

std::uint64_t HashBytes(std::string_view text) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = text.size() * Multiplier;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    hash = (hash ^ word) * Multiplier;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  hash = (hash ^ tail) * Multiplier;
  return hash ^ (hash >> 32);
}

}  // namespace

// One key range's distinct strings, found again through an open-addressing
// table of their indexes.
struct TSortedSetBuilder::TRange {
  std::vector<const unsigned char*> Strings;
  std::vector<std::uint32_t> Slots;  // 0 empty, else index + 1
  unsigned SlotBits = 0;
  TStoredStringPool Text;
  // Once sorted: the strings in order, in blocks of the exact size, how many
  // each block holds, and each string's place in its block.
  std::vector<std::unique_ptr<unsigned char[]>> Sorted;
  std::vector<std::size_t> Counts;
  std::vector<std::uint32_t> Offsets;

  std::size_t Home(std::uint64_t hash) const { return hash >> (64 - SlotBits); }

  void Grow() {
    SlotBits = SlotBits == 0 ? 10 : SlotBits + 1;
    Slots.assign(std::size_t(1) << SlotBits, 0);
    std::size_t mask = Slots.size() - 1;
    for (std::size_t i = 0; i < Strings.size(); ++i) {
      std::size_t slot = Home(HashBytes(StoredText(Strings[i])));
      while (Slots[slot] != 0) slot = (slot + 1) & mask;
      Slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  // Fetches the string that the hash's home slot names, ahead of Insert.
  void Prefetch(std::uint64_t hash) const {
    if (Slots.empty()) return;
    if (std::uint32_t index = Slots[Home(hash)]) __builtin_prefetch(Strings[index - 1]);
  }

  // Brings the table, the string pointers and the strings into the cache in
  // one sweep each, which the hardware streams: since the range's last merge
  // every other range has been through the cache.
  void Warm() const {
    // Volatile loads, which the compiler keeps although nothing uses them.
    auto sweep = [](const void* data, std::size_t size) {
      for (std::size_t i = 0; i < size; i += 64)
        static_cast<void>(static_cast<const volatile unsigned char*>(data)[i]);
    };
    sweep(Slots.data(), Slots.size() * sizeof Slots[0]);
    sweep(Strings.data(), Strings.size() * sizeof Strings[0]);
    for (const auto& block : Text.Blocks)
      sweep(block.get(),
            TStoredStringPool::BlockSize - (&block == &Text.Blocks.back() ? Text.Room : 0));
  }

  void Insert(std::string_view text, std::uint64_t hash) {
    if ((Strings.size() + 1) * 2 > Slots.size()) Grow();
    std::size_t mask = Slots.size() - 1;
    std::size_t slot = Home(hash);
    for (; Slots[slot] != 0; slot = (slot + 1) & mask)
      if (Equal(Strings[Slots[slot] - 1], text)) return;
    Strings.push_back(Text.Store(text));
    Slots[slot] = static_cast<std::uint32_t>(Strings.size());
  }
};

TSortedSetBuilder::TSortedSetBuilder(const std::vector<std::string>& sample, std::size_t ranges,
                                     unsigned threads) {
  if (!sample.empty()) Prefix = sample.front().substr(0, ShortString::MaxLength);
  for (const std::string& text : sample)
    Prefix.resize(static_cast<std::size_t>(
        std::mismatch(Prefix.begin(), Prefix.end(), text.begin(), text.end()).first -
        Prefix.begin()));
  std::vector<std::uint64_t> keys;
  keys.reserve(sample.size());
  for (const std::string& text : sample)
    keys.push_back(OrderKey(std::string_view(text).substr(Prefix.size())));
  std::sort(keys.begin(), keys.end());
  ranges = std::max<std::size_t>(ranges, 1);
  // Equal keys must share a range, so a boundary is only kept when it grows.
  for (std::size_t i = 1; i < ranges && !keys.empty(); ++i) {
    std::uint64_t key = keys[i * keys.size() / ranges];
    if (key != 0 && (Boundaries.empty() || key > Boundaries.back())) Boundaries.push_back(key);
  }
  FirstBoundary.resize((std::size_t(1) << 16) + 1);
  std::size_t at = 0;
  for (std::size_t top = 0; top < FirstBoundary.size(); ++top) {
    while (at < Boundaries.size() && (Boundaries[at] >> 48) < top) ++at;
    FirstBoundary[top] = static_cast<std::uint32_t>(at);
  }
  RangeSets.resize(Boundaries.size() + 1);
  for (auto& range : RangeSets) range = std::make_unique<TRange>();
  Buffers.resize(std::size_t(threads) * RangeSets.size());
}

TSortedSetBuilder::~TSortedSetBuilder() = default;

std::size_t TSortedSetBuilder::RangeOf(std::string_view text) const {
  // A string without the prefix sorts before or after all that have it.
  if (!Prefix.empty() && !text.starts_with(Prefix))
    return text < std::string_view(Prefix) ? 0 : RangeSets.size() - 1;
  std::uint64_t key = OrderKey(text.substr(Prefix.size()));
  // The boundaries that share the key's top 16 bits, searched without
  // branches the processor would have to guess.
  const std::uint64_t* base = Boundaries.data() + FirstBoundary[key >> 48];
  std::size_t count = FirstBoundary[(key >> 48) + 1] - FirstBoundary[key >> 48];
  while (count > 1) {
    std::size_t half = count / 2;
    base = base[half] <= key ? base + half : base;
    count -= half;
  }
  return static_cast<std::size_t>(base - Boundaries.data()) + (count == 1 && *base <= key);
}

void TSortedSetBuilder::Add(unsigned thread, std::string_view text) {
  TBuffer& buffer = Buffers[thread * RangeSets.size() + RangeOf(text)];
  if (buffer.Size + 1 + text.size() > buffer.Capacity) {
    std::size_t capacity = std::max(MinBufferSize, 2 * (buffer.Size + 1 + text.size()));
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    if (buffer.Size != 0) std::memcpy(bytes.get(), buffer.Bytes.get(), buffer.Size);
    buffer.Bytes = std::move(bytes);
    buffer.Capacity = capacity;
  }
  unsigned char* at = buffer.Bytes.get() + buffer.Size;
  at[0] = static_cast<unsigned char>(text.size());
  std::memcpy(at + 1, text.data(), text.size());
  buffer.Size += 1 + text.size();
}

void TSortedSetBuilder::MergeRange(std::size_t range) {
  TRange& set = *RangeSets[range];
  set.Warm();
  // A string's possible equal is fetched a few strings before it is
  // compared, so that the fetches overlap.
  constexpr std::size_t Ahead = 8;
  struct TInFlight {
    std::string_view Text;
    std::uint64_t Hash;
  } ring[Ahead];
  std::size_t started = 0, done = 0;
  for (std::size_t at = range; at < Buffers.size(); at += RangeSets.size()) {
    TBuffer& buffer = Buffers[at];
    for (std::size_t i = 0; i < buffer.Size; i += 1 + buffer.Bytes[i]) {
      std::string_view text = StoredText(buffer.Bytes.get() + i);
      std::uint64_t hash = HashBytes(text);
      set.Prefetch(hash);
      if (started - done == Ahead) {
        set.Insert(ring[done % Ahead].Text, ring[done % Ahead].Hash);
        ++done;
      }
      ring[started++ % Ahead] = {text, hash};
    }
  }
  for (; done != started; ++done) set.Insert(ring[done % Ahead].Text, ring[done % Ahead].Hash);
  for (std::size_t at = range; at < Buffers.size(); at += RangeSets.size()) Buffers[at].Size = 0;
}

void TSortedSetBuilder::SortRange(std::size_t range) {
  TRange& set = *RangeSets[range];
  set.Slots = std::vector<std::uint32_t>();
  // The strings of a range often share a beginning (a common title prefix):
  // the 16 bytes after it, as two keys, decide nearly every comparison.
  std::size_t shared = 0;
  if (!set.Strings.empty()) {
    std::string_view first = StoredText(set.Strings.front());
    shared = first.size();
    for (const unsigned char* stored : set.Strings) {
      std::string_view text = StoredText(stored);
      std::size_t limit = std::min(shared, text.size());
      shared = static_cast<std::size_t>(
          std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(limit),
                        text.begin())
              .first -
          first.begin());
    }
  }
  struct TKeyed {
    std::uint64_t First, Second;
    const unsigned char* Stored;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(set.Strings.size());
  for (const unsigned char* stored : set.Strings) {
    std::string_view rest = StoredText(stored).substr(shared);
    keyed.push_back(
        {OrderKey(rest), OrderKey(rest.substr(std::min<std::size_t>(8, rest.size()))), stored});
  }
  set.Strings = std::vector<const unsigned char*>();
  std::sort(keyed.begin(), keyed.end(), [shared](const TKeyed& a, const TKeyed& b) {
    if (a.First != b.First) return a.First < b.First;
    if (a.Second != b.Second) return a.Second < b.Second;
    return LessFrom(StoredText(a.Stored), StoredText(b.Stored), shared + 16);
  });
  // Blocks of the exact size, each at most a text block, in order: no room
  // is left over, each fits where an earlier range's blocks were freed, and
  // a 4-byte place stands for each string.
  set.Offsets.reserve(keyed.size());
  for (std::size_t first = 0; first < keyed.size();) {
    std::size_t last = first, size = 0;
    for (; last < keyed.size() && size + 1 + keyed[last].Stored[0] <= TStoredStringPool::BlockSize;
         ++last)
      size += 1 + keyed[last].Stored[0];
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    set.Counts.push_back(last - first);
    for (std::size_t at = 0; first < last; ++first) {
      const unsigned char* stored = keyed[first].Stored;
      std::memcpy(block.get() + at, stored, 1 + stored[0]);
      set.Offsets.push_back(static_cast<std::uint32_t>(at));
      at += 1 + stored[0];
    }
    set.Sorted.push_back(std::move(block));
  }
  set.Text = TStoredStringPool();
}

void TSortedSetBuilder::Finish(TStringCollection& collection) {
  Buffers = std::vector<TBuffer>();
  std::size_t total = 0;
  for (const auto& set : RangeSets) total += set->Offsets.size();
  std::vector<std::uint32_t> offsets;
  offsets.reserve(total);
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  std::vector<std::size_t> counts;
  for (auto& set : RangeSets) {
    offsets.insert(offsets.end(), set->Offsets.begin(), set->Offsets.end());
    counts.insert(counts.end(), set->Counts.begin(), set->Counts.end());
    for (auto& block : set->Sorted) blocks.push_back(std::move(block));
    set.reset();
  }
  RangeSets = std::vector<std::unique_ptr<TRange>>();
#if defined(__GLIBC__)
  // The round buffers and tables came from several threads' heaps: give
  // their pages back, or the process would keep its peak size.
  malloc_trim(0);
#endif
  collection.FinishBuild(std::move(blocks), counts, std::move(offsets));
}
