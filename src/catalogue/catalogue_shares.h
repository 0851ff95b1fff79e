#pragma once

// A catalogue's line-aligned shares and their reading by the line rules,
// for the loader's first pass and its build.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "catalogue/title_loader.h"
#include "runtime/files/bytes_at.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/line_rules.h"
#include "runtime/files/line_splitter.h"
#include "runtime/files/read_watch.h"
#include "runtime/strings/stored_string.h"
#include "runtime/strings/string_collection.h"

constexpr unsigned MaxLoadThreads = 15;
constexpr std::uint64_t ToTheEnd = std::numeric_limits<std::uint64_t>::max();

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
                TRetry retry);

// `count` line-aligned shares of the first `size` bytes; the last one ends at
// `lastEnd`.
std::vector<TShare> SplitShares(TBytesAt& source, std::uint64_t size, unsigned count,
                                std::uint64_t lastEnd, TRetry retry, int& error);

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

// The threads for a catalogue of `size` bytes: one for each MinShare, as
// many as the plan has at most.
unsigned ThreadsFor(const TLoadPlan& plan, std::uint64_t size);
