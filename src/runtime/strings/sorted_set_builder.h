#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/strings/stored_string.h"
#include "runtime/strings/string_collection.h"

/// Builds the sorted distinct strings of a large input on several threads.
/// Each string goes to a key range by the 8 bytes after the sample's common
/// prefix (OrderKey), with range boundaries taken from a sample of strings,
/// so that strings that share a long beginning spread over the ranges as
/// others do; a string without that prefix goes to the first or the last
/// range. Every range can so be made distinct and sorted on its own, by any
/// thread, in a table that fits the cache; the ranges in order are then the
/// whole order.
///
/// Work goes in rounds: every thread Adds into buffers of its own, then the
/// ranges are merged (each by one thread) into their strings, and the
/// buffers are used again. A range looks up every string it is given once a
/// sample shows it repeats, so that repeats cost memory for one round only;
/// until then a rare repeat is stored again, and dropped when the range is
/// sorted. After the last round each range is sorted and Finish hands the
/// order over.
class TSortedSetBuilder {
 public:
  /// `inputBytes`, the size of what the strings are taken from, sizes each
  /// range's first block; `roundBytes`, what the strings added by all
  /// threads between two merges take stored, the round buffers, each by its
  /// range's share of the sample.
  TSortedSetBuilder(std::span<const std::string_view> sample, std::size_t ranges, unsigned threads,
                    std::uint64_t inputBytes = 0, std::uint64_t roundBytes = 0);
  ~TSortedSetBuilder();
  TSortedSetBuilder(const TSortedSetBuilder&) = delete;
  TSortedSetBuilder& operator=(const TSortedSetBuilder&) = delete;

  std::size_t Ranges() const { return RangeSets.size(); }
  /// The range that the sample foretells the `rank`-th most work for, 0 the
  /// most: ranges handed out in this order keep the threads busy alike.
  std::size_t RangeByWork(std::size_t rank) const { return ByWork[rank]; }
  /// Lays out thread `thread`'s round buffers anew before it adds a round's
  /// strings, each the size its last round took and a quarter more, in the
  /// room the rounds before took.
  void StartRound(unsigned thread);
  /// Adds a string of 1 to 255 bytes for thread `thread` (0 to threads - 1),
  /// while no range is being merged.
  void Add(unsigned thread, std::string_view text);
  /// Makes the strings added to one range since its last merge part of its
  /// strings; while no thread adds, and by one thread at a time. The `last`
  /// merge also frees the range's table, so that the threads free the
  /// tables in parallel before the order takes their room.
  void MergeRange(std::size_t range, bool last = false);
  /// Sorts one range after its last merge and drops its repeats, for thread
  /// `thread`.
  void SortRange(unsigned thread, std::size_t range);
  /// Gives back the pages of what thread `thread` sorted in, once it sorts
  /// no more ranges: in parallel with the other threads' sorts, which then
  /// need not wait while Finish frees them on one thread.
  void SortsDone(unsigned thread);
  /// Frees the round buffers and tables, and hands the whole order and the
  /// strings' storage to the collection, ending its build.
  void Finish(TStringCollection& collection);

 private:
  // A round buffer: a piece of its thread's room.
  struct TBuffer {
    unsigned char* Bytes = nullptr;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
    std::size_t Held = 0;  // its size at its last merge
  };
  // Where one thread's round buffers are cut from, a large block at a
  // time: the threads never wait on each other's heap for them.
  struct alignas(64) TThreadRoom {
    struct TBlock {
      TBytes Bytes;
      std::size_t Size = 0;
    };
    std::vector<TBlock> Blocks;
    std::size_t InUse = 0;          // the block Free is in
    unsigned char* Free = nullptr;  // null before the first block and once its pages are gone
    std::size_t Left = 0;
  };
  struct TRange;
  struct TSortScratch;

  std::size_t RangeOf(std::string_view text) const;
  void GrowBuffer(unsigned thread, std::size_t range, TBuffer& buffer, std::size_t needed);
  void PlaceBuffer(TThreadRoom& room, TBuffer& buffer, std::size_t capacity);

  std::string Prefix;                        // what every sampled string begins with
  std::vector<std::uint64_t> Boundaries;     // a range's first key
  std::vector<std::uint32_t> FirstBoundary;  // by a key's top 16 bits
  std::vector<TBuffer> Buffers;              // thread * Ranges() + range
  std::unique_ptr<TThreadRoom[]> Rooms;      // by thread
  std::size_t FirstBuffersSize = 0;          // a thread's round buffers' first sizes
  std::vector<std::unique_ptr<TRange>> RangeSets;
  std::vector<std::size_t> ByWork;              // the ranges, the most work first
  std::unique_ptr<TSortScratch[]> SortScratch;  // by thread
  // The whole order, as each string's place in its block, and where each
  // range's part of it begins.
  std::once_flag OrderSized;
  std::vector<std::size_t> RangeStarts;
  TPlaces Order;
};
