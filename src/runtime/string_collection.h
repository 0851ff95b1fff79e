#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "runtime/short_string.h"

/// The sorted collection of distinct byte strings of up to 255 bytes (longer
/// ones are cut at 255, as a ShortString would be), in ascending byte order:
/// unsigned bytes, a prefix before the longer string.
///
/// It can be built elsewhere while it is already read: between BeginBuild
/// and FinishBuild its first entries are known, At serves them at once and
/// waits for the rest, and Count waits for the whole. Each string is stored
/// once, as a length byte and its bytes, and the order is a table of
/// pointers to them.
class TStringCollection {
 public:
  TStringCollection() = default;
  /// Waits for a build that is still running.
  ~TStringCollection();
  TStringCollection(const TStringCollection&) = delete;
  TStringCollection& operator=(const TStringCollection&) = delete;

  /// The number of strings; waits for a build to end.
  std::size_t Count() const;
  /// The string at an index in ascending order, valid as long as the
  /// collection; an empty view for an index outside 0 to Count() - 1. Waits
  /// for a build to end unless the index is below ReadyCount().
  std::string_view At(std::size_t index) const;
  /// Adds a copy of the string unless an equal one is present (not during a
  /// build).
  void Insert(std::string_view text);

  /// The entries that can be read without waiting: all of them, or during a
  /// build the first ones.
  std::size_t ReadyCount() const;
  /// False during a build.
  bool Complete() const { return !Building.load(std::memory_order_acquire); }

  /// Starts a build elsewhere; until it ends, `first` are the first entries.
  void BeginBuild(std::vector<ShortString> first);
  /// Ends the build from any thread with the whole order: pointers, in
  /// ascending order, to strings stored in `blocks` as a length byte and the
  /// bytes.
  void FinishBuild(std::vector<const unsigned char*> sorted,
                   std::vector<std::unique_ptr<unsigned char[]>> blocks);
  /// Ends the build from any thread with an error: every wait for it ends
  /// the process with the fatal-error report of the error at `where`.
  void FailBuild(int error, const char* where);

 private:
  void WaitForBuild() const;
  void Settle() const;
  const unsigned char* Store(std::string_view text);

  std::atomic<bool> Building{false};
  mutable std::mutex Lock;
  mutable std::condition_variable Built;
  int BuildError = 0;
  const char* BuildErrorWhere = "";
  std::vector<ShortString> First;

  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  unsigned char* Free = nullptr;  // room left by Insert in the last block
  std::size_t Room = 0;
  // Inserted since the last read, in arrival order; sorted in on the next read.
  mutable std::vector<const unsigned char*> Pending;
  mutable std::vector<const unsigned char*> Sorted;
};
