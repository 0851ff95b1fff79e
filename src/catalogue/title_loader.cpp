#include "catalogue/title_loader.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cerrno>
#include <functional>
#include <latch>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "runtime/device_errors.h"
#include "runtime/ends.h"
#include "runtime/line_splitter.h"
#include "runtime/smallest_strings.h"
#include "runtime/sorted_set_builder.h"

namespace {

constexpr unsigned MaxThreads = 15;
constexpr std::uint64_t ToTheEnd = std::numeric_limits<std::uint64_t>::max();
// Keys of the first titles of every block make the sample for the ranges.
constexpr std::size_t SamplesPerBlock = 8;

struct TShare {
  std::uint64_t From = 0;
  std::uint64_t To = ToTheEnd;
};

// ReadAt with interrupted calls repeated: the count, 0 at the end, or minus
// the errno.
long ReadAtOnce(TBytesAt& source, std::uint64_t offset, char* buffer, std::size_t size) {
  for (;;) {
    long count = source.ReadAt(offset, buffer, size);
    if (count >= 0) return count;
    if (errno != EINTR) return -errno;
  }
}

// The first line start at or after `offset`: past the first CR at or after
// offset - 1 and the LF that may follow it, or where the bytes end (at most
// `limit`). Every CR ends a line, so this is where a reader from the start
// would begin a line too.
std::uint64_t LineStartFrom(TBytesAt& source, std::uint64_t offset, std::uint64_t limit,
                            int& error) {
  if (offset == 0) return 0;
  char piece[4096];
  bool afterCarriageReturn = false;
  std::uint64_t at = offset - 1;
  while (at < limit) {
    long count = ReadAtOnce(source, at, piece, std::min<std::uint64_t>(sizeof piece, limit - at));
    if (count < 0) error = static_cast<int>(-count);
    if (count <= 0) break;
    for (long i = 0; i < count; ++i) {
      if (afterCarriageReturn) return at + static_cast<std::uint64_t>(i) + (piece[i] == '\n');
      afterCarriageReturn = piece[i] == '\r';
    }
    at += static_cast<std::uint64_t>(count);
  }
  return std::min(at, limit);
}

// `count` line-aligned shares of the first `size` bytes; the last one ends at
// `lastEnd`.
std::vector<TShare> SplitShares(TBytesAt& source, std::uint64_t size, unsigned count,
                                std::uint64_t lastEnd, int& error) {
  std::vector<TShare> shares;
  std::uint64_t from = 0;
  for (unsigned i = 1; i < count; ++i) {
    std::uint64_t to = LineStartFrom(source, std::max(from, size / count * i), size, error);
    shares.push_back({from, to});
    from = to;
  }
  shares.push_back({from, lastEnd});
  return shares;
}

// Reads one share block by block by the line rules and gives each title.
class TShareReader {
 public:
  TShareReader(TBytesAt& source, TShare share, std::size_t blockSize)
      : Position(share.From),
        Source(source),
        To(share.To),
        BlockSize(blockSize),
        Buffer(std::make_unique_for_overwrite<char[]>(blockSize)) {}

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
    if (Position < To)
      count = ReadAtOnce(Source, Position, Buffer.get(),
                         std::min<std::uint64_t>(BlockSize, To - Position));
    Finished = count <= 0;
    if (count < 0) {
      Error = static_cast<int>(-count);
      return false;
    }
    if (count > 0) {
      if (Splitter.Feed(Buffer.get(), static_cast<std::size_t>(count), onLine)) {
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
  std::uint64_t To;
  std::size_t BlockSize;
  std::unique_ptr<char[]> Buffer;
  TLineSplitter Splitter;
  bool Finished = false;
};

// Starts a thread with every signal blocked, so that signal handlers keep
// running on the main thread, as the terminal layer expects.
template <class TFunction>
std::thread QuietThread(TFunction&& function) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    std::thread thread(std::forward<TFunction>(function));
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throw;
  }
}

// Runs work(worker, workers) on up to `wanted` threads, this one included;
// when fewer can be started, fewer workers share the work. ready(workers)
// runs before any work starts.
template <class TReady, class TWork>
void RunWorkers(unsigned wanted, TReady&& ready, TWork&& work) {
  std::latch start(1);
  unsigned workers = 1;
  std::vector<std::thread> threads;
  for (unsigned worker = 1; worker < wanted; ++worker) {
    try {
      threads.push_back(QuietThread([&, worker] {
        start.wait();
        work(worker, workers);
      }));
    } catch (const std::system_error&) {
      break;
    }
    ++workers;
  }
  ready(workers);
  start.count_down();
  work(0u, workers);
  for (std::thread& thread : threads) thread.join();
}

unsigned ThreadsFor(const TLoadPlan& plan, std::uint64_t size) {
  std::uint64_t bySize =
      std::max<std::uint64_t>(size / std::max<std::uint64_t>(plan.MinShare, 1), 1);
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(bySize, 1, std::clamp(plan.Threads, 1u, MaxThreads)));
}

struct TFirstPass {
  explicit TFirstPass(std::size_t page) : Page(page) {}
  TSmallestStrings Page;
  std::vector<std::uint64_t> Sample;
  std::uint64_t End = 0;  // where the input ends: its physical end or a Ctrl-Z
  int Error = 0;
  bool CtrlZ = false;
};

void ReadFirstPassShare(TBytesAt& source, TShare share, const TLoadPlan& plan, TFirstPass& out) {
  TShareReader reader(source, share, plan.BlockSize);
  std::size_t titles = 0;
  auto onTitle = [&](std::string_view title) {
    out.Page.Offer(title);
    if (titles++ < SamplesPerBlock) out.Sample.push_back(OrderKey(title));
  };
  do titles = 0;
  while (reader.Next(onTitle));
  out.End = reader.Position;
  out.CtrlZ = reader.CtrlZ;
  out.Error = reader.Error;
}

// The first pass over shares on several threads; the shares after the first
// Ctrl-Z do not count.
TFirstPass FirstPass(TBytesAt& source, const TLoadPlan& plan, std::size_t page) {
  long long size = source.Size();
  unsigned count = size < 0 ? 1 : ThreadsFor(plan, static_cast<std::uint64_t>(size));
  TFirstPass whole(page);
  std::vector<TShare> shares = SplitShares(source, static_cast<std::uint64_t>(std::max(size, 0ll)),
                                           count, ToTheEnd, whole.Error);
  if (whole.Error != 0) return whole;
  std::vector<TFirstPass> parts(shares.size(), TFirstPass(page));
  RunWorkers(
      count, [](unsigned) {},
      [&](unsigned worker, unsigned workers) {
        for (std::size_t i = worker; i < shares.size(); i += workers)
          ReadFirstPassShare(source, shares[i], plan, parts[i]);
      });
  for (TFirstPass& part : parts) {
    whole.Page.Absorb(part.Page);
    whole.Sample.insert(whole.Sample.end(), part.Sample.begin(), part.Sample.end());
    whole.End = part.End;
    if (part.Error != 0) whole.Error = part.Error;
    if (part.Error != 0 || part.CtrlZ) break;
  }
  return whole;
}

// The whole list of the first `end` bytes, on several threads in rounds.
void BuildAll(std::shared_ptr<TBytesAt> source, TLoadPlan plan, std::uint64_t end,
              std::vector<std::uint64_t> sample, TStringCollection& titles, const char* where) {
  unsigned wanted = ThreadsFor(plan, end);
  int splitError = 0;
  std::vector<TShare> shares = SplitShares(*source, end, wanted, end, splitError);
  // Few rounds, as each brings every range back into the cache; no fewer, as
  // the strings of a round are kept until it is merged.
  std::uint64_t roundBytes = std::max(plan.RoundBytes, end / std::max(plan.Rounds, 1u));
  std::size_t ranges = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(end / std::max<std::uint64_t>(plan.RangeBytes, 1), 1, 1 << 16));
  TSortedSetBuilder builder(std::move(sample), ranges, wanted);

  std::atomic<int> error{splitError};
  std::vector<char> done(wanted, 0);
  bool allDone = false;
  auto endOfPhase = [&]() noexcept {
    allDone = std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
  };
  std::optional<std::barrier<decltype(endOfPhase)>> phases;
  // A range is always merged and sorted by the same worker, so its memory
  // comes from and goes back to that thread's heap.
  auto work = [&](unsigned worker, unsigned workers) {
    std::size_t share = worker;
    std::optional<TShareReader> reader;
    auto add = [&](std::string_view title) { builder.Add(worker, title); };
    for (;;) {
      std::uint64_t budget = roundBytes / workers + 1;
      while (share < shares.size() && budget > 0) {
        if (!reader) reader.emplace(*source, shares[share], plan.BlockSize);
        std::uint64_t before = reader->Position;
        bool more = reader->Next(add);
        budget -= std::min(budget, std::max<std::uint64_t>(reader->Position - before, 1));
        if (more) continue;
        if (reader->Error != 0) error = reader->Error;
        reader.reset();
        share += workers;
      }
      done[worker] = share >= shares.size();
      phases->arrive_and_wait();
      for (std::size_t range = worker; range < builder.Ranges(); range += workers)
        builder.MergeRange(range);
      phases->arrive_and_wait();
      if (allDone) break;
    }
    for (std::size_t range = worker; range < builder.Ranges(); range += workers)
      builder.SortRange(range);
  };
  // Only the workers that started report being done.
  auto ready = [&](unsigned workers) {
    done.resize(workers);
    phases.emplace(workers, endOfPhase);
  };
  RunWorkers(wanted, ready, work);
  source.reset();
  if (error != 0)
    titles.FailBuild(error, where);
  else
    builder.Finish(titles);
}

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
  TFirstPass first(page);
  for (;;) {
    first = FirstPass(*source, plan, page);
    if (first.Error == 0) break;
    if (!RetryAfterError(first.Error)) FatalError(first.Error, where);
  }
  if (!first.Page.Overflowed()) {
    for (std::size_t i = 0; i < first.Page.Count(); ++i) titles.Insert(first.Page.At(i));
    return;
  }
  std::vector<ShortString> shown;
  for (std::size_t i = 0; i < first.Page.Count(); ++i) shown.emplace_back(first.Page.At(i));
  titles.BeginBuild(std::move(shown));
  // Shared, so that the build is still at hand when no thread can start.
  auto build = std::make_shared<std::function<void()>>(
      [source = std::shared_ptr<TBytesAt>(std::move(source)), plan, end = first.End,
       sample = std::move(first.Sample), &titles, where]() mutable {
        BuildAll(std::move(source), plan, end, std::move(sample), titles, where);
      });
  try {
    QuietThread([build] { (*build)(); }).detach();
  } catch (const std::system_error&) {
    (*build)();
  }
}
