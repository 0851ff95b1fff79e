#include "catalogue/title_loader.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/catalogue_shares.h"
#include "catalogue/first_pass.h"
#include "runtime/ends/ends.h"
#include "runtime/strings/smallest_strings.h"
#include "runtime/strings/sorted_set_builder.h"
#include "runtime/strings/stored_string.h"
#include "runtime/threads/heap_settings.h"
#include "runtime/threads/workers.h"

namespace {

// Readings of a catalogue that keeps changing, in one load.
constexpr unsigned MaxReadings = 3;

// The whole list of what the first pass read, on several threads in rounds:
// the builder ready to hand it over, or null with `error` set. The first
// pass's sample is used up.
std::unique_ptr<TSortedSetBuilder> BuildAll(TBytesAt& source, const TLoadPlan& plan,
                                            TFirstPass& first, TRetry retry, int& error) {
  std::uint64_t end = first.End;
  unsigned wanted = ThreadsFor(plan, end);
  TFirstError firstError;
  int splitError = 0;
  std::vector<TShare> shares = SplitShares(source, end, wanted, end, retry, splitError);
  firstError.Report(splitError);
  // Few rounds, as each brings every range back into the cache and waits
  // twice for the slowest thread; no fewer, as the strings of a round are
  // kept until it is merged. Titles that outgrow the processor's caches
  // many times over bring every range back from memory: there, from four
  // threads to eight, the rounds fall to half, and a machine of many cores
  // spends the memory of rounds twice the size for a load about a tenth
  // sooner, while a small board of four keeps its memory.
  unsigned merges = first.StoredBytes < plan.CachedBytes
                        ? plan.Rounds
                        : std::max(plan.Rounds * 4 / std::clamp(wanted, 4u, 8u), 1u);
  std::uint64_t roundBytes = std::max(plan.RoundBytes, end / merges);
  // What a round's titles take stored, without their launch names and line
  // ends, sizes the round buffers.
  auto roundStored = static_cast<std::uint64_t>(double(roundBytes) * double(first.StoredBytes) /
                                                double(std::max<std::uint64_t>(end, 1)));
  // A range's table fits the cache by the number of its titles, whatever
  // their length: that of 20,000 titles fits a core's own cache, and fewer
  // ranges mean fewer blocks to map and fewer round buffers to fill.
  std::size_t ranges = static_cast<std::size_t>(std::clamp<std::uint64_t>(
      first.Titles / std::max<std::uint64_t>(plan.RangeTitles, 1), 1, 1 << 16));
  std::vector<std::string_view> sample;
  for (std::size_t at = 0; at < first.Sample.size(); at += 1 + sample.back().size())
    sample.push_back(StoredText(reinterpret_cast<const unsigned char*>(first.Sample.data() + at)));
  auto builder = std::make_unique<TSortedSetBuilder>(sample, ranges, wanted, end, roundStored);
  // Only the ranges needed it: its memory goes before the build's peak.
  sample = std::vector<std::string_view>();
  first.Sample = std::string();

  struct alignas(64) TWorker {
    std::size_t Share = 0;
    std::optional<TShareReader> Reader;
  };
  std::vector<TWorker> workers(wanted);
  for (unsigned worker = 0; worker < wanted; ++worker) workers[worker].Share = worker;
  TRoundWork rounds;
  rounds.Step = [&](unsigned worker, unsigned count) {
    TWorker& self = workers[worker];
    builder->StartRound(worker);
    auto add = [&](std::string_view title) { builder->Add(worker, title); };
    std::uint64_t budget = roundBytes / count + 1;
    while (self.Share < shares.size() && budget > 0) {
      if (!self.Reader) self.Reader.emplace(source, shares[self.Share], plan.BlockSize, retry);
      std::uint64_t before = self.Reader->Position;
      bool more = self.Reader->Next(add);
      budget -= std::min(budget, std::max<std::uint64_t>(self.Reader->Position - before, 1));
      if (more) continue;
      firstError.Report(self.Reader->Error);
      self.Reader.reset();
      self.Share += count;
    }
    return self.Share < shares.size();
  };
  // Each range is merged, and sorted, by the first worker free for it, the
  // ranges with the most work first.
  TSharedPieces eachRange(builder->Ranges(), wanted);
  rounds.Merge = [&](unsigned worker, unsigned, bool last) {
    eachRange.Take(
        worker, [&](std::size_t rank) { builder->MergeRange(builder->RangeByWork(rank), last); });
  };
  rounds.Finish = [&](unsigned worker, unsigned) {
    eachRange.Take(
        worker, [&](std::size_t rank) { builder->SortRange(worker, builder->RangeByWork(rank)); });
    builder->SortsDone(worker);
  };
  RunRounds(wanted, rounds, plan.StartThread);
  error = firstError.Get();
  if (error != 0) builder.reset();
  return builder;
}

std::vector<ShortString> PageEntries(const TSmallestStrings& page) {
  std::vector<ShortString> entries;
  entries.reserve(page.Count());
  for (std::size_t i = 0; i < page.Count(); ++i) entries.emplace_back(page.At(i));
  return entries;
}

// One load of a catalogue whose whole list is built after its first page,
// on a thread of its own: it owns the source, and loads again from the
// start when the file changed while it was read or before the list is
// first waited for whole.
class TTitleLoad {
 public:
  TTitleLoad(std::unique_ptr<TBytesAt> source, const TLoadPlan& plan, std::size_t page,
             TStringCollection& titles, const char* where)
      : Source(std::move(source)), Plan(plan), Page(page), Titles(titles), Where(where) {}

  /// Builds the whole list after `first` on a thread of its own, or on
  /// this one when none can be started.
  static void Start(std::unique_ptr<TTitleLoad> self, TFirstPass first) {
    std::shared_ptr<TTitleLoad> load = std::move(self);
    std::thread::id caller = std::this_thread::get_id();
    RunDetached(
        [load, caller, first = std::optional<TFirstPass>(std::move(first))]() mutable {
          load->Build(std::move(first), std::this_thread::get_id() != caller);
        },
        load->Plan.StartThread);
  }

 private:
  // A build on the thread that reads the list is taken as it ends; one on
  // a thread of its own has the last word on what is taken.
  void Build(std::optional<TFirstPass> first, bool ownThread) {
    TRetry retry{&Titles};
    for (;; first.reset()) {
      ++Readings;
      if (!first) {
        // As for the first reading: the end of an earlier one may have set
        // the heap back.
        SetHeapForLoads();
        Source->NoteVersion();
        first = FirstPass(*Source, Plan, Page, retry);
        if (first->Error != 0) return Titles.FailBuild(first->Error, Where);
        // What shows the old reading is drawn again from the new one now,
        // not once the whole list is needed.
        Titles.ReplaceFirst(PageEntries(first->Page));
      }
      int error = 0;
      std::unique_ptr<TSortedSetBuilder> builder = BuildAll(*Source, Plan, *first, retry, error);
      if (error != 0) return Titles.FailBuild(error, Where);
      if (ReadAgain()) continue;
      if (ownThread) Titles.HoldUntilTaken();
      builder->Finish(Titles);
      builder.reset();
      if (!ownThread || Titles.WhenTaken([this] { return !ReadAgain(); })) return;
    }
  }

  // The file changed since this reading began, and may be read again.
  bool ReadAgain() const { return Readings < MaxReadings && Source->ChangedSinceNoted(); }

  std::unique_ptr<TBytesAt> Source;
  TLoadPlan Plan;
  std::size_t Page;
  TStringCollection& Titles;
  const char* Where;
  // The readings begun so far, the first included: a catalogue that keeps
  // changing is read no more than MaxReadings times, and the last reading
  // completed is the list.
  unsigned Readings = 0;
};

}  // namespace

TLoadPlan MachinePlan() {
  TLoadPlan plan;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
#if defined(CPU_COUNT)
  // A process kept to some cores (taskset) gets a thread for each of those.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  plan.Threads = static_cast<unsigned>(std::clamp<long>(cores, 1, MaxLoadThreads));
  return plan;
}

void LoadCatalogueTitles(std::unique_ptr<TBytesAt> source, const TLoadPlan& plan, std::size_t page,
                         TStringCollection& titles, const char* where) {
  SetHeapForLoads();
  source->NoteVersion();
  TFirstPass first(page);
  for (;;) {
    // Device errors are asked about here, once the pass has stopped.
    first = FirstPass(*source, plan, page, TRetry());
    if (first.Error == 0) break;
    if (!RetryAfterError(first.Error)) FatalError(first.Error, where);
  }
  if (!first.Page.Overflowed()) {
    for (std::size_t i = 0; i < first.Page.Count(); ++i) titles.Insert(first.Page.At(i));
    GiveBackLoadHeap();
    return;
  }
  titles.BeginBuild(PageEntries(first.Page));
  TTitleLoad::Start(std::make_unique<TTitleLoad>(std::move(source), plan, page, titles, where),
                    std::move(first));
}
