#include "runtime/strings/sorted_set_builder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <utility>

#include "runtime/strings/keyed_sort.h"
#include "runtime/strings/short_string.h"
#include "runtime/strings/smallest_strings.h"
#include "runtime/strings/sorted_range.h"
#include "runtime/strings/stored_string.h"
#include "runtime/strings/string_words.h"
#include "runtime/threads/heap_settings.h"

namespace {

constexpr std::size_t MinBufferSize = 512;
constexpr std::size_t RoomBlockSize = 1 << 20;

}  // namespace

// What a thread sorts a range in, kept from range to range.
struct TSortedSetBuilder::TSortScratch {
  std::vector<TKeyed> Keyed, Spare;
};

TSortedSetBuilder::TSortedSetBuilder(std::span<const std::string_view> sample, std::size_t ranges,
                                     unsigned threads, std::uint64_t inputBytes,
                                     std::uint64_t roundBytes) {
  if (!sample.empty()) Prefix = sample.front().substr(0, ShortString::MaxLength);
  for (std::string_view text : sample)
    Prefix.resize(static_cast<std::size_t>(
        std::mismatch(Prefix.begin(), Prefix.end(), text.begin(), text.end()).first -
        Prefix.begin()));
  std::vector<std::uint64_t> keys;
  keys.reserve(sample.size());
  for (std::string_view text : sample) keys.push_back(OrderKey(text.substr(Prefix.size())));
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
  // The sampled strings of each range foretell its share of the work, and
  // of the bytes stored. Keys that many strings share make a range as
  // large as their share, which no boundary can split: the largest go
  // first, so that no thread is left with one of them after the others are
  // done.
  std::vector<std::size_t> sampled(RangeSets.size()), sampledBytes(RangeSets.size());
  std::size_t allSampledBytes = 0;
  for (std::string_view text : sample) {
    std::string_view stored = text.substr(0, ShortString::MaxLength);
    std::size_t range = RangeOf(stored);
    ++sampled[range];
    sampledBytes[range] += 1 + stored.size();
    allSampledBytes += 1 + stored.size();
  }
  ByWork.resize(RangeSets.size());
  for (std::size_t range = 0; range < ByWork.size(); ++range) ByWork[range] = range;
  std::stable_sort(ByWork.begin(), ByWork.end(),
                   [&](std::size_t a, std::size_t b) { return sampled[a] > sampled[b]; });
  // A block a quarter larger than a range's share of the input rarely has
  // to move as it grows; its pages are only taken once written.
  std::uint64_t share = inputBytes / RangeSets.size();
  std::size_t firstCapacity =
      static_cast<std::size_t>(std::clamp<std::uint64_t>(share + share / 4, 4096, 4 << 20));
  // A round buffer holds its thread's share of its range's share of a
  // round, and a quarter more for what the sample cannot foretell.
  std::uint64_t threadShare = roundBytes / std::max(threads, 1u);
  // Each block is had here, on one thread: on the threads of the first
  // merge, the mappings of all of them would wait on each other.
  for (std::size_t at = 0; at < RangeSets.size(); ++at) {
    auto& range = RangeSets[at];
    range = std::make_unique<TRange>();
    range->FirstCapacity = firstCapacity;
    ResizeBytes(range->Text, firstCapacity);
    range->Capacity = firstCapacity;
    std::uint64_t bufferShare =
        allSampledBytes == 0
            ? threadShare / RangeSets.size()
            : static_cast<std::uint64_t>(double(threadShare) * double(sampledBytes[at]) /
                                         double(allSampledBytes));
    range->BufferSize = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(bufferShare + bufferShare / 4, MinBufferSize, 1 << 20));
    FirstBuffersSize += range->BufferSize;
  }
  Buffers.resize(std::size_t(threads) * RangeSets.size());
  Rooms = std::make_unique<TThreadRoom[]>(threads);
  SortScratch = std::make_unique<TSortScratch[]>(threads);
}

TSortedSetBuilder::~TSortedSetBuilder() = default;

std::size_t TSortedSetBuilder::RangeOf(std::string_view text) const {
  // A string without the prefix sorts before or after all that have it.
  if (text.size() < Prefix.size() || !SameBytes(text.data(), Prefix.data(), Prefix.size()))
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
  std::size_t range = RangeOf(text);
  TBuffer& buffer = Buffers[thread * RangeSets.size() + range];
  if (buffer.Size + 1 + text.size() > buffer.Capacity)
    GrowBuffer(thread, range, buffer, 1 + text.size());
  buffer.Size += WriteStored(buffer.Bytes + buffer.Size, text);
}

void TSortedSetBuilder::StartRound(unsigned thread) {
  TThreadRoom& room = Rooms[thread];
  if (room.Blocks.empty()) return;
  room.InUse = 0;
  room.Free = room.Blocks[0].Bytes.get();
  room.Left = room.Blocks[0].Size;
  for (std::size_t range = 0; range < RangeSets.size(); ++range) {
    TBuffer& buffer = Buffers[thread * RangeSets.size() + range];
    std::size_t capacity = buffer.Held + buffer.Held / 4;
    buffer = TBuffer();
    if (capacity != 0) PlaceBuffer(room, buffer, std::max(capacity, MinBufferSize));
  }
}

// Moves a buffer to a piece of its thread's room, of its first size or
// twice the size it needs. The piece it leaves is not used again in the
// round: buffers sized for a round rarely grow. A thread's first block
// holds the first pieces of all its buffers.
void TSortedSetBuilder::GrowBuffer(unsigned thread, std::size_t range, TBuffer& buffer,
                                   std::size_t needed) {
  std::size_t capacity = std::max(RangeSets[range]->BufferSize, 2 * (buffer.Size + needed));
  PlaceBuffer(Rooms[thread], buffer, capacity);
}

// Moves a buffer to the next piece of its room, of `capacity` bytes: in
// the block in use, the next block or a new one.
void TSortedSetBuilder::PlaceBuffer(TThreadRoom& room, TBuffer& buffer, std::size_t capacity) {
  while (room.Left < capacity && room.InUse + 1 < room.Blocks.size()) {
    TThreadRoom::TBlock& next = room.Blocks[++room.InUse];
    room.Free = next.Bytes.get();
    room.Left = next.Size;
  }
  if (room.Left < capacity) {
    std::size_t first = room.Blocks.empty() ? FirstBuffersSize : 0;
    room.Left = std::max({RoomBlockSize, capacity, first});
    room.Blocks.push_back({nullptr, room.Left});
    ResizeBytes(room.Blocks.back().Bytes, room.Left);
    room.InUse = room.Blocks.size() - 1;
    room.Free = room.Blocks.back().Bytes.get();
  }
  if (buffer.Size != 0) std::memcpy(room.Free, buffer.Bytes, buffer.Size);
  buffer.Bytes = room.Free;
  buffer.Capacity = capacity;
  room.Free += capacity;
  room.Left -= capacity;
}

void TSortedSetBuilder::MergeRange(std::size_t range, bool last) {
  TRange& set = *RangeSets[range];
  std::size_t bytes = 0;
  for (std::size_t at = range; at < Buffers.size(); at += RangeSets.size())
    bytes += Buffers[at].Size;
  set.Warm(bytes);
  // A string's possible equal is fetched a few strings before it is
  // compared, so that the fetches overlap.
  constexpr std::size_t Ahead = 16;
  struct TInFlight {
    std::string_view Text;
    std::uint64_t Hash;
  } ring[Ahead];
  std::size_t started = 0, done = 0;
  for (std::size_t at = range; at < Buffers.size(); at += RangeSets.size()) {
    TBuffer& buffer = Buffers[at];
    for (std::size_t i = 0; i < buffer.Size; i += 1 + buffer.Bytes[i]) {
      std::string_view text = StoredText(buffer.Bytes + i);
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
  set.CheckSample();
  for (std::size_t at = range; at < Buffers.size(); at += RangeSets.size()) {
    Buffers[at].Held = Buffers[at].Size;
    Buffers[at].Size = 0;
  }
  if (last) set.DropTable();
}

void TSortedSetBuilder::SortRange(unsigned thread, std::size_t range) {
  TRange& set = *RangeSets[range];
  // The tables and round buffers are no longer needed after the last
  // merge, and go before the order takes their room: the last merge has
  // freed the tables, and each thread gives its buffers' pages back here,
  // in parallel with the others; their blocks go in Finish, on one thread,
  // as unmapping a block holds every thread's page faults. The whole order
  // is sized once, on the first range sorted, as every range's count is
  // final; its places are left unset, so that the threads that fill them
  // take its pages in parallel.
  if (TThreadRoom& room = Rooms[thread]; room.Free != nullptr) {
    for (TThreadRoom::TBlock& block : room.Blocks) ReleasePages(block.Bytes.get(), block.Size);
    room.Free = nullptr;
    room.Left = 0;
  }
  std::call_once(OrderSized, [this] {
    Buffers = std::vector<TBuffer>();
    for (auto& each : RangeSets) each->DropTable();
    std::size_t total = 0;
    RangeStarts.reserve(RangeSets.size());
    for (const auto& each : RangeSets) {
      RangeStarts.push_back(total);
      total += each->Count;
    }
    Order = TPlaces(total);
  });
  // The strings are keyed from the beginning they all share, in one walk
  // over the block that reads ahead of itself: the block has been out of
  // the cache since the range's last merge.
  const unsigned char* text = set.Text.get();
  TSortScratch& scratch = SortScratch[thread];
  scratch.Keyed.clear();
  scratch.Keyed.reserve(set.Count);
  const unsigned char* fetched = text;
  for (std::size_t at = 0; at < set.Used; at += 1 + text[at]) {
    for (; fetched < text + std::min(set.Used, at + 4096); fetched += 64)
      __builtin_prefetch(fetched);
    scratch.Keyed.push_back(
        {KeyAt(StoredText(text + at), set.Shared), static_cast<std::uint32_t>(at), text[at]});
  }
  if (scratch.Spare.size() < set.Count) scratch.Spare.resize(set.Count);
  std::span<TKeyed> keyed = scratch.Keyed;
  SortKeyed(keyed, text, set.Shared, scratch.Spare.data());
  // Repeats that were stored end up next to each other with the same key
  // and size; one of each is kept.
  std::uint32_t* start = Order.data() + RangeStarts[range];
  std::uint32_t* place = start;
  const TKeyed* kept = nullptr;
  for (const TKeyed& each : keyed) {
    if (kept != nullptr && each.Key == kept->Key && each.Size == kept->Size &&
        SameBytes(reinterpret_cast<const char*>(text + each.Place + 1),
                  reinterpret_cast<const char*>(text + kept->Place + 1), each.Size))
      continue;
    *place++ = each.Place;
    kept = &each;
  }
  set.Distinct = static_cast<std::size_t>(place - start);
  // The room left for growth goes back.
  if (set.Used != 0) {
    ResizeBytes(set.Text, set.Used);
  } else {
    set.Text.reset();
  }
}

void TSortedSetBuilder::SortsDone(unsigned thread) {
  for (std::vector<TKeyed>* keyed : {&SortScratch[thread].Keyed, &SortScratch[thread].Spare})
    ReleasePages(keyed->data(), keyed->capacity() * sizeof(TKeyed));
}

void TSortedSetBuilder::Finish(TStringCollection& collection) {
  std::vector<TBytes> blocks;
  std::vector<std::size_t> counts;
  // Each range's part of the order moves up over the places of the repeats
  // dropped before it; none moves until a repeat has been dropped.
  std::size_t ordered = 0;
  for (std::size_t range = 0; range < RangeSets.size(); ++range) {
    TRange& set = *RangeSets[range];
    if (ordered != RangeStarts[range]) {
      auto from = Order.begin() + static_cast<std::ptrdiff_t>(RangeStarts[range]);
      std::copy(from, from + static_cast<std::ptrdiff_t>(set.Distinct),
                Order.begin() + static_cast<std::ptrdiff_t>(ordered));
    }
    ordered += set.Distinct;
    counts.push_back(set.Distinct);
    blocks.push_back(std::move(set.Text));
    RangeSets[range].reset();
  }
  Order.resize(ordered);
  RangeSets = std::vector<std::unique_ptr<TRange>>();
  SortScratch.reset();
  Rooms.reset();
  // What the builder still holds goes before the pages are given back.
  Boundaries = std::vector<std::uint64_t>();
  FirstBoundary = std::vector<std::uint32_t>();
  RangeStarts = std::vector<std::size_t>();
  // The round buffers and tables are freed: their pages go back, or the
  // process would keep its peak size.
  GiveBackLoadHeap();
  collection.FinishBuild(std::move(blocks), counts, std::move(Order));
}
