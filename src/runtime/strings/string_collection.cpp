/*
 * Serves a sorted set of strings to a reading thread while a build may still be running elsewhere.
 * Reads beyond the first entries go through WaitForBuild, which answers the build's questions and
 * takes the ended order, and then through Settle, which sorts in pending inserts. A build started
 * by BeginBuild ends in FinishBuild or FailBuild; a held one must also pass WhenTaken, which can
 * reopen it. Both sides meet under Lock and wake each other through Built.
 */
#include "runtime/strings/string_collection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "runtime/ends/ends.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/read_watch.h"
#include "runtime/threads/main_thread_wake.h"

namespace {

bool Less(const unsigned char* a, const unsigned char* b) {
  return StoredText(a) < StoredText(b);
}

}  // namespace

TStringCollection::~TStringCollection() {
  std::unique_lock<std::mutex> hold(Lock);
  // Nobody reads any more: a question is answered "fail", and a held build
  // is let go.
  Abandoned = true;
  Built.notify_all();
  // Waits for Held as well, because a held build that has ended still has WhenTaken to run on this
  // object.
  while (!Complete() || Held) {
    if (Question != 0 && Answer == 0) {
      Answer = -1;
      Built.notify_all();
    }
    Built.wait(hold);
  }
}

void TStringCollection::AnswerQuestion(std::unique_lock<std::mutex>& hold) const {
  int error = Question;
  // Lock is free while the retry is decided. Question stays set meanwhile, which keeps a second
  // RetryInBuild waiting its turn.
  hold.unlock();
  bool retry = RetryAfterDeviceError(error);
  hold.lock();
  Answer = retry ? 1 : -1;
  Built.notify_all();
}

void TStringCollection::WaitForBuild() const {
  if (Taken) return;
  for (;;) {
    std::unique_lock<std::mutex> hold(Lock);
    // Woken for a question, the end, or now and then for the watch.
    Built.wait_for(hold, std::chrono::milliseconds(20),
                   [this] { return Complete() || (Question != 0 && Answer == 0); });
    if (Question != 0 && Answer == 0) {
      AnswerQuestion(hold);
      continue;
    }
    if (!Complete()) {
      // WatchRead runs without Lock, so the build can end or ask meanwhile; the loop then looks at
      // the state afresh.
      hold.unlock();
      WatchRead();
      continue;
    }
    if (BuildError != 0) FatalError(BuildError, BuildErrorWhere);
    if (Held) {
      // The build says whether it still holds: it is done, or has begun
      // again.
      TakeAsked = true;
      Built.notify_all();
      // The wait releases Lock for WhenTaken to run its check. Afterwards Held is false if the
      // build stands; if it is still true the build began again, and the loop waits for its next
      // end.
      Built.wait(hold, [this] { return !TakeAsked; });
      if (Held) continue;
    }
    Taken = true;
    // The whole is served from now on, a new reading's first entries with it.
    NextFirst.clear();
    NewReading.store(false, std::memory_order_relaxed);
    return;
  }
}

// Inserted strings are sorted in on the first read after them, and the
// whole order is stored anew in one block: one sort, so n inserts cost
// O(n log n).
void TStringCollection::Settle() const {
  WaitForBuild();
  if (Pending.empty()) return;
  std::vector<const unsigned char*> all(Pending);
  // These pointers lead into the old blocks, and Pending's into Inserted, so both must live until
  // the bytes are copied below.
  for (std::size_t i = 0; i < Offsets.size(); ++i) all.push_back(Entry(i));
  std::sort(all.begin(), all.end(), Less);
  all.erase(std::unique(all.begin(), all.end(),
                        [](const unsigned char* a, const unsigned char* b) {
                          return StoredText(a) == StoredText(b);
                        }),
            all.end());
  std::size_t bytes = 0;
  for (const unsigned char* stored : all) bytes += 1 + stored[0];
  TBytes block;
  ResizeBytes(block, bytes);
  TPlaces offsets;
  offsets.reserve(all.size());
  std::size_t at = 0;
  for (const unsigned char* stored : all) {
    std::memcpy(block.get() + at, stored, 1 + stored[0]);
    offsets.push_back(static_cast<std::uint32_t>(at));
    at += 1 + stored[0];
  }
  // Moving the block into Blocks keeps its address, so this pointer stays valid.
  Parts = {{0, block.get()}};
  Blocks.clear();
  Blocks.push_back(std::move(block));
  Offsets = std::move(offsets);
  Pending.clear();
  Inserted = TStoredStringPool();
}

const unsigned char* TStringCollection::Entry(std::size_t index) const {
  // Finds the last part that starts at or before the index: with parts starting at 0 and 5, index
  // 4 falls in the first and 5 in the second.
  auto part = std::upper_bound(Parts.begin(), Parts.end(), index,
                               [](std::size_t i, const TPart& p) { return i < p.First; });
  return std::prev(part)->Block + Offsets[index];
}

std::size_t TStringCollection::Count() const {
  Settle();
  return Offsets.size();
}

std::size_t TStringCollection::ReadyCount() const {
  if (!Taken) return First.size();
  return Count();
}

std::string_view TStringCollection::At(std::size_t index) const {
  if (!Taken && index < First.size()) return First[index].View();
  if (index >= Count()) return {};
  return StoredText(Entry(index));
}

void TStringCollection::Insert(std::string_view text) {
  // Duplicates are not looked for here; they stay in Pending until Settle drops them.
  Pending.push_back(Inserted.Store(text.substr(0, ShortString::MaxLength)));
}

void TStringCollection::BeginBuild(std::vector<ShortString> first) {
  First = std::move(first);
  Taken = false;
  Building.store(true, std::memory_order_release);
}

void TStringCollection::HoldUntilTaken() {
  std::lock_guard<std::mutex> hold(Lock);
  Held = true;
}

bool TStringCollection::WhenTaken(const std::function<bool()>& stillHolds) {
  std::unique_lock<std::mutex> hold(Lock);
  Built.wait(hold, [this] { return TakeAsked || Abandoned; });
  // The reading thread waits for the answer and reads nothing meanwhile.
  bool holds = Abandoned;
  if (!holds) {
    hold.unlock();
    holds = stillHolds();
    hold.lock();
  }
  if (holds) {
    Held = false;
  } else {
    Parts.clear();
    Blocks.clear();
    Offsets.clear();
    // Set before TakeAsked is cleared, under the same Lock, so the woken reader finds the build
    // running again and not the emptied order.
    Building.store(true, std::memory_order_release);
  }
  TakeAsked = false;
  Built.notify_all();
  return holds;
}

void TStringCollection::ReplaceFirst(std::vector<ShortString> first) {
  {
    std::lock_guard<std::mutex> hold(Lock);
    NextFirst = std::move(first);
    NewReading.store(true, std::memory_order_release);
  }
  WakeMainThread();
}

bool TStringCollection::TakeNewReading() {
  // With nothing waiting, a call costs one atomic load and no lock.
  if (!NewReading.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> hold(Lock);
  First = std::move(NextFirst);
  NextFirst.clear();
  NewReading.store(false, std::memory_order_relaxed);
  return true;
}

bool TStringCollection::RetryInBuild(int error) {
  std::unique_lock<std::mutex> hold(Lock);
  // One question at a time.
  Built.wait(hold, [this] { return Question == 0; });
  Question = error;
  Answer = 0;
  Built.notify_all();
  Built.wait(hold, [this] { return Answer != 0; });
  bool retry = Answer > 0;
  // Freed only after the answer is read, so the next asker cannot overwrite it.
  Question = 0;
  Built.notify_all();
  return retry;
}

void TStringCollection::FinishBuild(std::vector<TBytes> blocks,
                                    const std::vector<std::size_t>& counts, TPlaces offsets) {
  std::lock_guard<std::mutex> hold(Lock);
  Parts.clear();
  std::size_t first = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    // Counts of 3, 0 and 2 give parts starting at 0 and 3; the empty block gets no part but is
    // still owned by Blocks.
    if (counts[k] != 0) Parts.push_back({first, blocks[k].get()});
    first += counts[k];
  }
  Blocks = std::move(blocks);
  Offsets = std::move(offsets);
  Building.store(false, std::memory_order_release);
  Built.notify_all();
}

void TStringCollection::FailBuild(int error, const char* where) {
  std::lock_guard<std::mutex> hold(Lock);
  BuildError = error;
  BuildErrorWhere = where;
  // A failed build leaves nothing to take, so the hold ends too; the destructor would otherwise go
  // on waiting for it.
  Held = false;
  Building.store(false, std::memory_order_release);
  Built.notify_all();
}
