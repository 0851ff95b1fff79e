#pragma once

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
/// n strings costs O(n log n).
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
  // An entry in order: its first eight bytes as a big-endian number decide
  // most comparisons without touching the arena.
  struct TEntry {
    std::uint64_t Prefix;
    const unsigned char* Text;  // length byte, then the bytes
  };

  std::uint64_t Store(std::string_view text);
  const unsigned char* Stored(std::uint64_t offset) const;
  bool Find(std::string_view text, std::uint64_t hash, std::size_t& slot) const;
  void GrowSlots();
  void Sort() const;

  static constexpr std::size_t ChunkBits = 20;
  std::vector<std::unique_ptr<unsigned char[]>> Chunks;
  std::size_t ChunkUsed = std::size_t(1) << ChunkBits;
  // Open addressing: 0 is empty, else (arena offset + 1) << TagBits | tag.
  std::vector<std::uint64_t> Slots;
  // Entries past SortedCount were inserted since the last sort.
  mutable std::vector<TEntry> Entries;
  mutable std::size_t SortedCount = 0;
};
