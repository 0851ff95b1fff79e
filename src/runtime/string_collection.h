#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// The sorted collection of distinct byte strings of up to 255 bytes (longer
/// ones are cut at 255, as a ShortString would be), in ascending byte order:
/// unsigned bytes, a prefix before the longer string.
///
/// Strings are copied into a chunked arena; Insert finds repeats through a
/// hash set and appends, and the sorted order is built on the first Count
/// or At after inserts (one sort of the new strings and a merge), so loading
/// n strings costs O(n log n). Inserts pass through a short queue so that
/// the memory each one needs is fetched while the ones before it are done.
class TStringCollection {
 public:
  TStringCollection() = default;
  TStringCollection(const TStringCollection&) = delete;
  TStringCollection& operator=(const TStringCollection&) = delete;

  std::size_t Count() const;
  /// The string at an index in ascending order, valid as long as the
  /// collection; an empty view for an index outside 0 to Count() - 1.
  std::string_view At(std::size_t index) const;
  /// Adds a copy of the string unless an equal one is present.
  void Insert(std::string_view text);

 private:
  // An entry in order: its first 24 bytes as big-endian numbers decide
  // nearly every comparison without touching the arena.
  static constexpr std::size_t PrefixWords = 3;
  struct TEntry {
    std::uint64_t Prefix[PrefixWords];
    const unsigned char* Text;  // length byte, then the bytes
  };
  struct TPending {
    std::uint64_t Hash;
    std::size_t Length;
    char Bytes[255];
  };

  // The helpers that change state are const too: Count and At settle the
  // queue and the order first, which their callers do not see.
  std::uint64_t Store(std::string_view text) const;
  const unsigned char* Stored(std::uint64_t offset) const;
  std::size_t Home(std::uint64_t hash) const;
  bool Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const;
  void PrefetchCandidate(std::uint64_t hash) const;
  void InsertNow(std::string_view text, std::uint64_t hash) const;
  void GrowSlots() const;
  void InsertOldest() const;
  void Drain() const;
  void Sort() const;

  static constexpr std::size_t ChunkBits = 20;
  static constexpr std::size_t QueueLength = 16;

  mutable std::vector<std::unique_ptr<unsigned char[]>> Chunks;
  mutable std::vector<std::size_t> ChunkFill;  // bytes used in each chunk
  // Open addressing: 0 is empty, else (arena offset + 1) << TagBits | tag.
  mutable std::vector<std::uint64_t> Slots;
  mutable unsigned SlotBits = 0;
  mutable std::array<TPending, QueueLength> Queue;
  mutable std::size_t QueueFirst = 0;
  mutable std::size_t QueueCount = 0;
  // Entries past SortedCount were inserted since the last sort.
  mutable std::vector<TEntry> Entries;
  mutable std::size_t SortedCount = 0;
};
