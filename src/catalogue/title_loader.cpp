#include "catalogue/title_loader.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "runtime/ends/ends.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/line_rules.h"
#include "runtime/files/line_splitter.h"
#include "runtime/files/read_watch.h"
#include "runtime/strings/smallest_strings.h"
#include "runtime/strings/sorted_set_builder.h"
#include "runtime/strings/stored_string.h"
#include "runtime/threads/heap_settings.h"
#include "runtime/threads/workers.h"

namespace {

constexpr unsigned MaxThreads = 15;
constexpr std::uint64_t ToTheEnd = std::numeric_limits<std::uint64_t>::max();
// The first titles of every block make the sample for the ranges, which
// the build sorts on one thread: four a block give a range of 20,000
// titles of 40 bytes about fifty.
constexpr std::size_t SamplesPerBlock = 4;
// The first pass's shares for each of its threads.
constexpr unsigned SharesPerThread = 4;
// Readings of a catalogue that keeps changing, in one load.
constexpr unsigned MaxReadings = 3;

struct TShare {
  std::uint64_t From = 0;
  std::uint64_t To = ToTheEnd;
};

// Whether a failed read is tried again: interrupted calls always; in the
// build, also the device errors the reading thread is asked about.
struct TRetry {
  TStringCollection* Asked = nullptr;
  bool operator()(int error) const {
    return error == EINTR ||
           (Asked != nullptr && IsCriticalDeviceError(error) && Asked->RetryInBuild(error));
  }
};

// ReadAt with failed reads repeated as `retry` says: the count, 0 at the
// end, or minus the errno.
long ReadAtOnce(TBytesAt& source, std::uint64_t offset, char* buffer, std::size_t size,
                TRetry retry) {
  for (;;) {
    long count = source.ReadAt(offset, buffer, size);
    if (count >= 0) return count;
    if (int error = errno; !retry(error)) return -error;
  }
}

// The first line start at or after `offset`: past the first CR at or after
// offset - 1 and the LF that may follow it, or where the bytes end (at most
// `limit`). Every CR ends a line, so this is where a reader from the start
// would begin a line too.
std::uint64_t LineStartFrom(TBytesAt& source, std::uint64_t offset, std::uint64_t limit,
                            TRetry retry, int& error) {
  if (offset == 0) return 0;
  char piece[4096];
  TLineBytes lines;
  bool afterEnd = false;
  std::uint64_t at = offset - 1;
  while (at < limit) {
    long count =
        ReadAtOnce(source, at, piece, std::min<std::uint64_t>(sizeof piece, limit - at), retry);
    if (count < 0) error = static_cast<int>(-count);
    if (count <= 0) break;
    for (long i = 0; i < count; ++i) {
      TLineBytes::TKind kind = lines.Next(piece[i]);
      if (afterEnd) return at + static_cast<std::uint64_t>(i) + (kind == TLineBytes::EndLF);
      afterEnd = kind == TLineBytes::End;
    }
    at += static_cast<std::uint64_t>(count);
  }
  return std::min(at, limit);
}

// `count` line-aligned shares of the first `size` bytes; the last one ends at
// `lastEnd`.
std::vector<TShare> SplitShares(TBytesAt& source, std::uint64_t size, unsigned count,
                                std::uint64_t lastEnd, TRetry retry, int& error) {
  std::vector<TShare> shares;
  std::uint64_t from = 0;
  for (unsigned i = 1; i < count; ++i) {
    std::uint64_t to = LineStartFrom(source, std::max(from, size / count * i), size, retry, error);
    shares.push_back({from, to});
    from = to;
  }
  shares.push_back({from, lastEnd});
  return shares;
}

// Reads one share block by block by the line rules and gives each title.
class TShareReader {
 public:
  TShareReader(TBytesAt& source, TShare share, std::size_t blockSize, TRetry retry)
      : Position(share.From),
        Source(source),
        Retry(retry),
        To(share.To),
        BlockSize(blockSize),
        Buffer(PageAlignedBytes(blockSize)) {}

  /// Reads and splits the next block; false once the share is done, its
  /// last line given too.
  template <class TOnTitle>
  bool Next(TOnTitle&& onTitle) {
    if (Finished) return false;
    auto onLine = [&](std::string_view line) {
      std::string_view title = LineTitle(line);
      if (!title.empty()) onTitle(title);
    };
    long count = 0;
    WatchRead();
    if (Position < To)
      count = ReadAtOnce(Source, Position, reinterpret_cast<char*>(Buffer.get()),
                         std::min<std::uint64_t>(BlockSize, To - Position), Retry);
    Finished = count <= 0;
    if (count < 0) {
      Error = static_cast<int>(-count);
      return false;
    }
    if (count > 0) {
      if (Splitter.Feed(reinterpret_cast<char*>(Buffer.get()), static_cast<std::size_t>(count),
                        onLine)) {
        Position += static_cast<std::uint64_t>(count);
        return true;
      }
      Position += Splitter.StopOffset();
      CtrlZ = Finished = true;
    }
    Splitter.Finish(onLine);
    return false;
  }

  /// Where the share stands: once done, its end, the Ctrl-Z's place if one
  /// ended the input.
  std::uint64_t Position;
  bool CtrlZ = false;
  int Error = 0;

 private:
  TBytesAt& Source;
  TRetry Retry;
  std::uint64_t To;
  std::size_t BlockSize;
  TBytes Buffer;
  TLineSplitter Splitter;
  bool Finished = false;
};

unsigned ThreadsFor(const TLoadPlan& plan, std::uint64_t size) {
  std::uint64_t bySize =
      std::max<std::uint64_t>(size / std::max<std::uint64_t>(plan.MinShare, 1), 1);
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(bySize, 1, std::clamp(plan.Threads, 1u, MaxThreads)));
}

// One thread's part of the first pass, on cache lines of its own: it is
// written at every title while the other threads write theirs.
struct alignas(64) TFirstPass {
  explicit TFirstPass(std::size_t page) : Page(page) {}
  TSmallestStrings Page;
  // The sampled titles, stored one after the other: a heap block each would
  // have the threads wait on the heap's lock.
  std::string Sample;
  std::uint64_t Titles = 0;       // lines with a title, repeats too
  std::uint64_t StoredBytes = 0;  // those titles stored, a length byte each
  std::uint64_t End = 0;          // where the input ends: its physical end or a Ctrl-Z
  int Error = 0;
  bool CtrlZ = false;
};

void ReadFirstPassShare(TBytesAt& source, TShare share, const TLoadPlan& plan, TRetry retry,
                        TFirstPass& out) {
  TShareReader reader(source, share, plan.BlockSize, retry);
  std::size_t titles = 0;
  auto onTitle = [&](std::string_view title) {
    out.Page.Offer(title);
    ++out.Titles;
    out.StoredBytes += 1 + title.size();
    if (titles++ < SamplesPerBlock) {
      out.Sample += static_cast<char>(title.size());
      out.Sample += title;
    }
  };
  do titles = 0;
  while (reader.Next(onTitle));
  out.End = reader.Position;
  out.CtrlZ = reader.CtrlZ;
  out.Error = reader.Error;
}

// The first pass over shares on several threads; the shares after the first
// Ctrl-Z do not count. There are a few shares for each thread, each read by
// the first thread free for it, so that a thread that another job slows
// leaves the rest of its part to the others.
TFirstPass FirstPass(TBytesAt& source, const TLoadPlan& plan, std::size_t page, TRetry retry) {
  long long size = source.Size();
  std::uint64_t known = static_cast<std::uint64_t>(std::max(size, 0ll));
  unsigned count = size < 0 ? 1 : ThreadsFor(plan, known);
  unsigned pieces = count == 1 ? 1
                               : static_cast<unsigned>(std::clamp<std::uint64_t>(
                                     known / std::max<std::uint64_t>(plan.MinShare, 1), count,
                                     std::uint64_t(count) * SharesPerThread));
  TFirstPass whole(page);
  std::vector<TShare> shares = SplitShares(source, known, pieces, ToTheEnd, retry, whole.Error);
  if (whole.Error != 0) return whole;
  std::vector<TFirstPass> parts(shares.size(), TFirstPass(page));
  TSharedPieces eachShare(shares.size(), count);
  RunWorkers(
      count, [](unsigned) {},
      [&](unsigned worker, unsigned) {
        eachShare.Take(worker, [&](std::size_t share) {
          ReadFirstPassShare(source, shares[share], plan, retry, parts[share]);
        });
      },
      plan.StartThread);
  std::size_t sampled = 0;
  for (const TFirstPass& part : parts) sampled += part.Sample.size();
  whole.Sample.reserve(sampled);
  for (TFirstPass& part : parts) {
    whole.Page.Absorb(part.Page);
    whole.Sample += part.Sample;
    whole.Titles += part.Titles;
    whole.StoredBytes += part.StoredBytes;
    whole.End = part.End;
    if (part.Error != 0) whole.Error = part.Error;
    if (part.Error != 0 || part.CtrlZ) break;
  }
  return whole;
}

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
  plan.Threads = static_cast<unsigned>(std::clamp<long>(cores, 1, MaxThreads));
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
