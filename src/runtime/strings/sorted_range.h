#pragma once

// The builder's key range, for its own implementation alone.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/strings/sorted_set_builder.h"
#include "runtime/strings/stored_string.h"
#include "runtime/strings/string_words.h"

// One key range's strings, stored one after the other in one block that
// grows. Strings already stored are found again through an open-addressing
// table of their 4-byte places in the block, with a byte of each string's
// hash beside it, so that a probe reads a string only when that byte
// matches. Until repeats show, the table lists only a sample of the strings
// (one hash in 16): a string outside it is stored without a probe, and a
// repeat of it is dropped when the range is sorted. Once the sample shows
// repeats among more than one string in 32, or sees too few strings, the
// block is made distinct and every string goes through the table, so that
// repeats cost memory for one round only. Once sorted, the block is the
// range's part of the whole order as it is: only the places are put in
// order.
// On cache lines of its own, as neighbouring ranges are merged by other
// threads at the same time.
struct alignas(64) TSortedSetBuilder::TRange {
  std::vector<std::uint32_t> Slots;  // 0 empty, else place + 1
  std::vector<std::uint8_t> Tags;    // the low byte of the string's hash
  unsigned SlotBits = 0;
  std::size_t Listed = 0;   // strings in the table
  std::size_t Count = 0;    // strings stored: distinct once every string is listed
  std::size_t Offered = 0;  // strings inserted, repeats too
  bool ListsAll = false;
  std::size_t SampleOffered = 0, SampleRepeats = 0;
  std::size_t Distinct = 0;  // strings in the range's part of the order, once sorted
  TBytes Text;
  std::size_t Used = 0, Capacity = 0;
  std::size_t Shared = 0;  // bytes with which every string begins as the first does
  std::size_t FirstCapacity = 4096;
  std::size_t BufferSize = 0;  // a round buffer's first size, for each thread

  // The hash's top bits, from its high half alone: a table has 2^32 slots at
  // most, and a 32-bit machine shifts that half in one register.
  std::size_t Home(std::uint64_t hash) const {
    return std::uint32_t(hash >> 32) >> (32 - SlotBits);
  }
  static std::uint8_t Tag(std::uint64_t hash) { return static_cast<std::uint8_t>(hash); }
  static bool InSample(std::uint64_t hash) { return ((hash >> 8) & 15) == 0; }
  bool Probed(std::uint64_t hash) const { return ListsAll || InSample(hash); }
  // A table is filled to three quarters at most.
  static bool Holds(std::size_t slots, std::size_t strings) { return strings * 4 <= slots * 3; }

  // Frees the table, once no string is looked up any more. Its pages go
  // first, which other threads' page faults need not wait for: unmapping
  // a table on a mapping of its own then holds them only briefly, and a
  // table from a heap does not stay resident until the heap's free pages
  // go back.
  void DropTable() {
    ReleasePages(Slots.data(), Slots.size() * sizeof Slots[0]);
    ReleasePages(Tags.data(), Tags.size());
    Slots = std::vector<std::uint32_t>();
    Tags = std::vector<std::uint8_t>();
  }

  // An empty table of 2^bits slots.
  void Clear(unsigned bits) {
    SlotBits = bits;
    Slots = std::vector<std::uint32_t>();
    Slots.assign(std::size_t(1) << SlotBits, 0);
    Tags = std::vector<std::uint8_t>();
    Tags.resize(Slots.size());
    Listed = 0;
  }

  // The slot of the stored string equal to `text`, or the empty slot where
  // it goes; `found` says which.
  std::size_t Probe(std::string_view text, std::uint64_t hash, bool& found) const {
    std::size_t mask = Slots.size() - 1;
    std::size_t slot = Home(hash);
    std::uint8_t tag = Tag(hash);
    for (; Slots[slot] != 0; slot = (slot + 1) & mask) {
      const unsigned char* stored = Text.get() + Slots[slot] - 1;
      if (Tags[slot] == tag && stored[0] == text.size() &&
          SameBytes(reinterpret_cast<const char*>(stored + 1), text.data(), text.size())) {
        found = true;
        return slot;
      }
    }
    found = false;
    return slot;
  }

  void List(std::size_t slot, std::size_t place, std::uint64_t hash) {
    Slots[slot] = static_cast<std::uint32_t>(place + 1);
    Tags[slot] = Tag(hash);
    ++Listed;
  }

  // Lists a string known to be absent from the table.
  void ListNew(std::size_t place) {
    std::uint64_t hash = HashBytes(StoredText(Text.get() + place));
    std::size_t slot = Home(hash);
    while (Slots[slot] != 0) slot = (slot + 1) & (Slots.size() - 1);
    List(slot, place, hash);
  }

  // Doubles the table. A table of every string reads them in the order
  // stored, in one stream; a sample's, only those it names.
  void Grow() {
    std::vector<std::uint32_t> old = std::move(Slots);
    Clear(SlotBits == 0 ? 10 : SlotBits + 1);
    if (ListsAll) {
      for (std::size_t at = 0; at < Used; at += 1 + Text[at]) ListNew(at);
    } else {
      for (std::uint32_t place : old)
        if (place != 0) ListNew(place - 1);
    }
  }

  // Lists every string from now on: the block is made distinct, the
  // repeats stored so far dropped and the strings after them moved up.
  void ListAll() {
    ListsAll = true;
    unsigned bits = 10;
    while (!Holds(std::size_t(1) << bits, Count + 1)) ++bits;
    Clear(bits);
    std::size_t kept = 0;
    for (std::size_t at = 0; at < Used;) {
      std::size_t size = Text[at];
      std::string_view text = StoredText(Text.get() + at);
      std::uint64_t hash = HashBytes(text);
      bool found = false;
      std::size_t slot = Probe(text, hash, found);
      if (!found) {
        std::memmove(Text.get() + kept, Text.get() + at, 1 + size);
        List(slot, kept, hash);
        kept += 1 + size;
      }
      at += 1 + size;
    }
    Used = kept;
    Count = Listed;
  }

  // Lists every string once the sample has seen too few of them: the
  // strings outside it repeat. Its share is one in 16, within a few
  // hundredths for ranges of thousands.
  void CheckSample() {
    if (!ListsAll && Offered > 20 * SampleOffered + 256) ListAll();
  }

  // Fetches the string that the hash's home slot names, ahead of Insert,
  // when it may be the one looked for.
  void Prefetch(std::uint64_t hash) const {
    if (Slots.empty() || !Probed(hash)) return;
    std::size_t home = Home(hash);
    if (std::uint32_t place = Slots[home]; place != 0 && Tags[home] == Tag(hash))
      __builtin_prefetch(Text.get() + place - 1);
  }

  // Brings the table into the cache in one sweep, which the hardware
  // streams: since the range's last merge every other range has been
  // through the cache. The strings too, when the table lists them all and
  // the repeats expected in a merge of `bytes` bytes would fetch more of
  // them at random than a sweep costs: a line fetched at random costs about
  // sixteen streamed.
  void Warm(std::size_t bytes) const {
    // Volatile loads, which the compiler keeps although nothing uses them.
    auto sweep = [](const void* data, std::size_t size) {
      for (std::size_t i = 0; i < size; i += 64)
        static_cast<void>(static_cast<const volatile unsigned char*>(data)[i]);
    };
    sweep(Slots.data(), Slots.size() * sizeof Slots[0]);
    sweep(Tags.data(), Tags.size());
    if (!ListsAll || Count == 0) return;
    double repeats =
        double(bytes) * double(Count) / double(Used) * double(Offered - Count) / double(Offered);
    if (16 * repeats >= double(Used) / 64) sweep(Text.get(), Used);
  }

  // Inlined into the merge's loop, where a call would pass the string and
  // its hash on the stack on 32-bit x86.
  [[gnu::always_inline]] void Insert(std::string_view text, std::uint64_t hash) {
    ++Offered;
    if (!Probed(hash)) return Store(text);
    if (!Holds(Slots.size(), Listed + 1)) Grow();
    bool found = false;
    std::size_t slot = Probe(text, hash, found);
    if (!ListsAll) {
      ++SampleOffered;
      if (found && ++SampleRepeats >= 2 && SampleRepeats * 32 > SampleOffered) ListAll();
    }
    if (found) return;
    List(slot, Used, hash);
    Store(text);
  }

  // Appends a string to the block.
  void Store(std::string_view text) {
    if (Used + 1 + text.size() > Capacity) {
      // A place + 1 must fit 4 bytes: 4 GiB of strings in one range is as
      // far as memory goes.
      constexpr std::size_t Limit = 0xFFFFFFFF;
      if (Used + 1 + text.size() > Limit) {
        MemoryCannotBeHad();
        throw std::bad_alloc();
      }
      Capacity = std::min(Limit, std::max(FirstCapacity, 2 * (Used + 1 + text.size())));
      ResizeBytes(Text, Capacity);
    }
    if (Used == 0) {
      Shared = text.size();
    } else {
      Shared = CommonLength(text.data(), reinterpret_cast<const char*>(Text.get() + 1),
                            std::min(Shared, text.size()));
    }
    Used += WriteStored(Text.get() + Used, text);
    ++Count;
  }
};
