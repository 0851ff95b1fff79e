#include "catalogue/catalogue_shares.h"

long ReadAtOnce(TBytesAt& source, std::uint64_t offset, char* buffer, std::size_t size,
                TRetry retry) {
  for (;;) {
    long count = source.ReadAt(offset, buffer, size);
    if (count >= 0) return count;
    if (int error = errno; !retry(error)) return -error;
  }
}

namespace {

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

}  // namespace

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

unsigned ThreadsFor(const TLoadPlan& plan, std::uint64_t size) {
  std::uint64_t bySize =
      std::max<std::uint64_t>(size / std::max<std::uint64_t>(plan.MinShare, 1), 1);
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(bySize, 1, std::clamp(plan.Threads, 1u, MaxLoadThreads)));
}
