#include "runtime/sorted_set_builder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/smallest_strings.h"

namespace {

constexpr std::size_t TextBlockSize = 64 * 1024;
constexpr std::size_t MinBufferSize = 512;

std::string_view TextOf(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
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

// Where a range stores its distinct strings: blocks that never move, so
// only the last one has room left over.
struct TSortedSetBuilder::TTextPool {
  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  unsigned char* Free = nullptr;
  std::size_t Room = 0;

  const unsigned char* Store(std::string_view text) {
    if (Room < 1 + text.size()) {
      Blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(TextBlockSize));
      Free = Blocks.back().get();
      Room = TextBlockSize;
    }
    unsigned char* stored = Free;
    stored[0] = static_cast<unsigned char>(text.size());
    std::memcpy(stored + 1, text.data(), text.size());
    Free += 1 + text.size();
    Room -= 1 + text.size();
    return stored;
  }

  // Moves the last block's strings into a block of their size, so that no
  // room is kept once nothing more is stored.
  void Trim(std::vector<const unsigned char*>& strings) {
    if (Blocks.empty() || Room == 0) return;
    const unsigned char* old = Blocks.back().get();
    std::size_t used = TextBlockSize - Room;
    auto exact = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(used, 1));
    std::memcpy(exact.get(), old, used);
    for (const unsigned char*& stored : strings)
      if (stored >= old && stored < old + used) stored = exact.get() + (stored - old);
    Blocks.back() = std::move(exact);
    Free = nullptr;
    Room = 0;
  }
};

// One key range's distinct strings, found again through an open-addressing
// table of their indexes.
struct TSortedSetBuilder::TRange {
  std::vector<const unsigned char*> Strings;
  std::vector<std::uint32_t> Slots;  // 0 empty, else index + 1
  unsigned SlotBits = 0;
  TTextPool Text;

  std::size_t Home(std::uint64_t hash) const { return hash >> (64 - SlotBits); }

  void Grow() {
    SlotBits = SlotBits == 0 ? 10 : SlotBits + 1;
    Slots.assign(std::size_t(1) << SlotBits, 0);
    std::size_t mask = Slots.size() - 1;
    for (std::size_t i = 0; i < Strings.size(); ++i) {
      std::size_t slot = Home(HashBytes(TextOf(Strings[i])));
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
      sweep(block.get(), TextBlockSize - (&block == &Text.Blocks.back() ? Text.Room : 0));
  }

  void Insert(std::string_view text, std::uint64_t hash) {
    if ((Strings.size() + 1) * 2 > Slots.size()) Grow();
    std::size_t mask = Slots.size() - 1;
    std::size_t slot = Home(hash);
    for (; Slots[slot] != 0; slot = (slot + 1) & mask)
      if (TextOf(Strings[Slots[slot] - 1]) == text) return;
    Strings.push_back(Text.Store(text));
    Slots[slot] = static_cast<std::uint32_t>(Strings.size());
  }
};

TSortedSetBuilder::TSortedSetBuilder(std::vector<std::uint64_t> sampleKeys, std::size_t ranges,
                                     unsigned threads) {
  std::sort(sampleKeys.begin(), sampleKeys.end());
  ranges = std::max<std::size_t>(ranges, 1);
  // Equal keys must share a range, so a boundary is only kept when it grows.
  for (std::size_t i = 1; i < ranges && !sampleKeys.empty(); ++i) {
    std::uint64_t key = sampleKeys[i * sampleKeys.size() / ranges];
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

std::size_t TSortedSetBuilder::RangeOf(std::uint64_t key) const {
  auto first = Boundaries.begin() + FirstBoundary[key >> 48];
  auto last = Boundaries.begin() + FirstBoundary[(key >> 48) + 1];
  return static_cast<std::size_t>(std::upper_bound(first, last, key) - Boundaries.begin());
}

void TSortedSetBuilder::Add(unsigned thread, std::string_view text) {
  TBuffer& buffer = Buffers[thread * RangeSets.size() + RangeOf(OrderKey(text))];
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
      std::string_view text = TextOf(buffer.Bytes.get() + i);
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
  std::vector<std::pair<std::uint64_t, const unsigned char*>> keyed;
  keyed.reserve(set.Strings.size());
  for (const unsigned char* stored : set.Strings)
    keyed.emplace_back(OrderKey(TextOf(stored)), stored);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : TextOf(a.second) < TextOf(b.second);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) set.Strings[i] = keyed[i].second;
  set.Text.Trim(set.Strings);
}

void TSortedSetBuilder::Finish(TStringCollection& collection) {
  Buffers = std::vector<TBuffer>();
  std::size_t total = 0, blocks = 0;
  for (const auto& set : RangeSets) total += set->Strings.size(), blocks += set->Text.Blocks.size();
  std::vector<const unsigned char*> sorted;
  sorted.reserve(total);
  std::vector<std::unique_ptr<unsigned char[]>> storage;
  storage.reserve(blocks);
  for (auto& set : RangeSets) {
    sorted.insert(sorted.end(), set->Strings.begin(), set->Strings.end());
    for (auto& block : set->Text.Blocks) storage.push_back(std::move(block));
    set.reset();
  }
  RangeSets = std::vector<std::unique_ptr<TRange>>();
#if defined(__GLIBC__)
  // The round buffers and tables came from several threads' heaps: give
  // their pages back, or the process would keep its peak size.
  malloc_trim(0);
#endif
  collection.FinishBuild(std::move(sorted), std::move(storage));
}
