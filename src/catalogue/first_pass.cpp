/*
 * Scans a catalogue once on several threads and condenses it to its smallest titles, a sample and
 * totals. Each share is read into a result of its own, so no worker writes into another's. The
 * results are joined in file order after the workers are done, as that order decides where the
 * input ends.
 */
#include "catalogue/first_pass.h"

#include <vector>

#include "runtime/threads/workers.h"

namespace {

// The first titles of every block make the sample for the ranges, which
// the build sorts on one thread: four a block give a range of 20,000
// titles of 40 bytes about fifty.
constexpr std::size_t SamplesPerBlock = 4;
// The first pass's shares for each of its threads.
constexpr unsigned SharesPerThread = 4;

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
  // The count starts again before each block, so a block of 500 titles adds its first four to the
  // sample.
  do titles = 0;
  while (reader.Next(onTitle));
  out.End = reader.Position;
  out.CtrlZ = reader.CtrlZ;
  out.Error = reader.Error;
}

}  // namespace

TFirstPass FirstPass(TBytesAt& source, const TLoadPlan& plan, std::size_t page, TRetry retry) {
  long long size = source.Size();
  std::uint64_t known = static_cast<std::uint64_t>(std::max(size, 0ll));
  unsigned count = size < 0 ? 1 : ThreadsFor(plan, known);
  // With 4 threads and a MinShare of 1 MiB, 10 MiB gives 10 shares, while 100 MiB is held to 16.
  unsigned pieces = count == 1 ? 1
                               : static_cast<unsigned>(std::clamp<std::uint64_t>(
                                     known / std::max<std::uint64_t>(plan.MinShare, 1), count,
                                     std::uint64_t(count) * SharesPerThread));
  TFirstPass whole(page);
  // The last share is open-ended, so a source of unknown size is read through as a single share.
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
    // Later parts are dropped, so a read error behind a Ctrl-Z is not reported.
    if (part.Error != 0 || part.CtrlZ) break;
  }
  return whole;
}
