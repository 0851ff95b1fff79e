#include "runtime/string_collection.h"

#include <algorithm>
#include <cstring>

#include "runtime/ends.h"

namespace {

constexpr std::size_t InsertBlockSize = 64 * 1024;

std::string_view TextOf(const unsigned char* stored) {
  return {reinterpret_cast<const char*>(stored + 1), stored[0]};
}

bool Less(const unsigned char* a, const unsigned char* b) {
  return TextOf(a) < TextOf(b);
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

// Inserted strings are sorted in on the first read after them: one sort and
// one merge, so n inserts cost O(n log n).
void TStringCollection::Settle() const {
  WaitForBuild();
  if (Pending.empty()) return;
  std::sort(Pending.begin(), Pending.end(), Less);
  std::size_t old = Sorted.size();
  Sorted.insert(Sorted.end(), Pending.begin(), Pending.end());
  Pending.clear();
  std::inplace_merge(Sorted.begin(), Sorted.begin() + static_cast<std::ptrdiff_t>(old),
                     Sorted.end(), Less);
  // A repeat is dropped from the order; its bytes stay stored.
  Sorted.erase(std::unique(Sorted.begin(), Sorted.end(),
                           [](const unsigned char* a, const unsigned char* b) {
                             return TextOf(a) == TextOf(b);
                           }),
               Sorted.end());
}

std::size_t TStringCollection::Count() const {
  Settle();
  return Sorted.size();
}

std::size_t TStringCollection::ReadyCount() const {
  if (!Complete()) return First.size();
  return Count();
}

std::string_view TStringCollection::At(std::size_t index) const {
  if (!Complete() && index < First.size()) return First[index].View();
  if (index >= Count()) return {};
  return TextOf(Sorted[index]);
}

const unsigned char* TStringCollection::Store(std::string_view text) {
  if (Room < 1 + text.size()) {
    Blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(InsertBlockSize));
    Free = Blocks.back().get();
    Room = InsertBlockSize;
  }
  unsigned char* stored = Free;
  stored[0] = static_cast<unsigned char>(text.size());
  std::memcpy(stored + 1, text.data(), text.size());
  Free += 1 + text.size();
  Room -= 1 + text.size();
  return stored;
}

void TStringCollection::Insert(std::string_view text) {
  Pending.push_back(Store(text.substr(0, ShortString::MaxLength)));
}

void TStringCollection::BeginBuild(std::vector<ShortString> first) {
  First = std::move(first);
  Building.store(true, std::memory_order_release);
}

void TStringCollection::FinishBuild(std::vector<const unsigned char*> sorted,
                                    std::vector<std::unique_ptr<unsigned char[]>> blocks) {
  std::lock_guard<std::mutex> hold(Lock);
  Sorted = std::move(sorted);
  Blocks = std::move(blocks);
  Free = nullptr;
  Room = 0;
  Building.store(false, std::memory_order_release);
  Built.notify_all();
}

void TStringCollection::FailBuild(int error, const char* where) {
  std::lock_guard<std::mutex> hold(Lock);
  BuildError = error;
  BuildErrorWhere = where;
  Building.store(false, std::memory_order_release);
  Built.notify_all();
}
