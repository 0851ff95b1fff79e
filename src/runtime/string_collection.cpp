/*
 * Keeps the strings in order as blocks of length-prefixed text and a table of 4-byte offsets, with
 * Parts telling which block an index falls in. Inserts gather in Pending until a read settles them
 * into one new block. A build hands over its result under Lock, and the release store to Building
 * lets a reader that sees Complete() use it without locking.
 */
#include "runtime/string_collection.h"

#include <algorithm>
#include <cstring>

#include "runtime/ends.h"

namespace {

bool Less(const unsigned char* a, const unsigned char* b) {
  return StoredText(a) < StoredText(b);
}

}  // namespace

TStringCollection::~TStringCollection() {
  std::unique_lock<std::mutex> hold(Lock);
  Built.wait(hold, [this] { return Complete(); });
}

void TStringCollection::WaitForBuild() const {
  if (!Complete()) {
    std::unique_lock<std::mutex> hold(Lock);
    Built.wait(hold, [this] { return Complete(); });
  }
  if (BuildError != 0) FatalError(BuildError, BuildErrorWhere);
}

// Inserted strings are sorted in on the first read after them, and the
// whole order is stored anew in one block: one sort, so n inserts cost
// O(n log n).
void TStringCollection::Settle() const {
  WaitForBuild();
  if (Pending.empty()) return;
  std::vector<const unsigned char*> all(Pending);
  for (std::size_t i = 0; i < Offsets.size(); ++i) all.push_back(Entry(i));
  std::sort(all.begin(), all.end(), Less);
  all.erase(std::unique(all.begin(), all.end(),
                        [](const unsigned char* a, const unsigned char* b) {
                          return StoredText(a) == StoredText(b);
                        }),
            all.end());
  std::size_t bytes = 0;
  for (const unsigned char* stored : all) bytes += 1 + stored[0];
  auto block = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(bytes, 1));
  std::vector<std::uint32_t> offsets;
  offsets.reserve(all.size());
  std::size_t at = 0;
  for (const unsigned char* stored : all) {
    std::memcpy(block.get() + at, stored, 1 + stored[0]);
    offsets.push_back(static_cast<std::uint32_t>(at));
    at += 1 + stored[0];
  }
  // The old blocks and the insert pool are dropped only from here on, because `all` points into
  // them until the copy is done.
  Parts = {{0, block.get()}};
  Blocks.clear();
  Blocks.push_back(std::move(block));
  Offsets = std::move(offsets);
  Pending.clear();
  Inserted = TStoredStringPool();
}

const unsigned char* TStringCollection::Entry(std::size_t index) const {
  // Finds the last part whose First is not above the index: with parts starting at 0, 300 and 500,
  // index 300 stops upper_bound at 500 and prev steps back to 300.
  auto part = std::upper_bound(Parts.begin(), Parts.end(), index,
                               [](std::size_t i, const TPart& p) { return i < p.First; });
  return std::prev(part)->Block + Offsets[index];
}

std::size_t TStringCollection::Count() const {
  Settle();
  return Offsets.size();
}

std::size_t TStringCollection::ReadyCount() const {
  if (!Complete()) return First.size();
  return Count();
}

std::string_view TStringCollection::At(std::size_t index) const {
  // FinishBuild leaves First alone, so a view handed out here outlives the build.
  if (!Complete() && index < First.size()) return First[index].View();
  // Count settles first, so Entry sees current Parts and Offsets.
  if (index >= Count()) return {};
  return StoredText(Entry(index));
}

void TStringCollection::Insert(std::string_view text) {
  // Duplicates are accepted here and dropped when Settle sorts.
  Pending.push_back(Inserted.Store(text.substr(0, ShortString::MaxLength)));
}

void TStringCollection::BeginBuild(std::vector<ShortString> first) {
  First = std::move(first);
  Building.store(true, std::memory_order_release);
}

void TStringCollection::FinishBuild(std::vector<std::unique_ptr<unsigned char[]>> blocks,
                                    const std::vector<std::size_t>& counts,
                                    std::vector<std::uint32_t> offsets) {
  std::lock_guard<std::mutex> hold(Lock);
  Parts.clear();
  std::size_t first = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    // Empty blocks get no part, so every First differs: counts 3, 0, 2 give parts at 0 and 3.
    if (counts[k] != 0) Parts.push_back({first, blocks[k].get()});
    first += counts[k];
  }
  Blocks = std::move(blocks);
  Offsets = std::move(offsets);
  Building.store(false, std::memory_order_release);
  // Notifying under Lock keeps the destructor from returning, and destroying Built, during this
  // call.
  Built.notify_all();
}

void TStringCollection::FailBuild(int error, const char* where) {
  std::lock_guard<std::mutex> hold(Lock);
  BuildError = error;
  BuildErrorWhere = where;
  Building.store(false, std::memory_order_release);
  Built.notify_all();
}
