#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "runtime/strings/short_string.h"
#include "runtime/strings/stored_string.h"

/// The sorted collection of distinct byte strings of up to 255 bytes (longer
/// ones are cut at 255, as a ShortString would be), in ascending byte order:
/// unsigned bytes, a prefix before the longer string.
///
/// It can be built elsewhere while it is already read: between BeginBuild
/// and FinishBuild its first entries are known, At serves them at once and
/// waits for the rest, and Count waits for the whole. The first entries
/// stay what At serves until the reading thread has waited for the whole,
/// so what it has shown of them stays true however the build ends. While it
/// waits, the thread answers the build's questions (RetryInBuild) and lets
/// the read watch look at the input (WatchRead). A build can keep the
/// last word on its end (HoldUntilTaken, WhenTaken): the reading thread
/// then takes the ended build only once the build has said it still holds,
/// and else waits for the build to end again. Each string is stored
/// once, as a length byte and its bytes, in blocks that each hold a run of
/// the order; the order is a 4-byte place in its block per string.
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
  /// From the build's thread, before it ends the build: the reading thread
  /// takes the ended build only after the build's WhenTaken.
  void HoldUntilTaken();
  /// From the build's thread, after a held build has ended: waits until the
  /// reading thread is about to take it, then asks `stillHolds` there. True
  /// (or the collection going away meanwhile): the build is taken and the
  /// build's part is done. False: the ended build is dropped and the build
  /// has begun again, to end (and, held again, be asked) once more.
  bool WhenTaken(const std::function<bool()>& stillHolds);
  /// From the build's thread, once a build begun again from the start has
  /// its first entries: they wait for the reading thread (TakeNewReading),
  /// which is woken (WakeMainThread).
  void ReplaceFirst(std::vector<ShortString> first);
  /// On the reading thread: true when first entries of a new reading were
  /// waiting and are now what At serves, so that what shows the old ones is
  /// drawn again. False once the whole has been waited for, as that is the
  /// new reading already.
  bool TakeNewReading();
  /// From the build's thread, after a read failed with a critical device
  /// error: asks the waiting thread, when it next waits, whether to retry
  /// (RetryAfterDeviceError), and returns its answer.
  bool RetryInBuild(int error);
  /// Ends the build from any thread with the whole order, in parts: part k
  /// is blocks[k] and holds the next counts[k] strings of the order, each as
  /// a length byte and the bytes; offsets[i] is string i's place in its part.
  void FinishBuild(std::vector<TBytes> blocks, const std::vector<std::size_t>& counts,
                   TPlaces offsets);
  /// Ends the build from any thread with an error: every wait for it ends
  /// the process with the fatal-error report of the error at `where`.
  void FailBuild(int error, const char* where);

 private:
  // A run of the order, from entry First on, stored in Block.
  struct TPart {
    std::size_t First;
    const unsigned char* Block;
  };

  void WaitForBuild() const;
  void AnswerQuestion(std::unique_lock<std::mutex>& hold) const;
  void Settle() const;
  const unsigned char* Entry(std::size_t index) const;

  std::atomic<bool> Building{false};
  // The reading thread's own: false from BeginBuild until it has waited for
  // the build's end.
  mutable bool Taken = true;
  mutable std::mutex Lock;
  mutable std::condition_variable Built;
  // A build's question and its answer: 0 none, 1 retry, -1 fail.
  int Question = 0;
  mutable int Answer = 0;
  // A held build: from HoldUntilTaken until WhenTaken has answered true;
  // the reading thread asks to take it, the build answers.
  bool Held = false;
  mutable bool TakeAsked = false;
  bool Abandoned = false;
  int BuildError = 0;
  const char* BuildErrorWhere = "";
  std::vector<ShortString> First;
  // A new reading's first entries until the reading thread takes them.
  mutable std::vector<ShortString> NextFirst;
  mutable std::atomic<bool> NewReading{false};

  // The order; reads after inserts rebuild it (Settle), hence mutable.
  mutable std::vector<TBytes> Blocks;
  mutable std::vector<TPart> Parts;
  mutable TPlaces Offsets;
  // Inserted since the last read, stored in blocks of their own.
  mutable std::vector<const unsigned char*> Pending;
  mutable TStoredStringPool Inserted;
};
