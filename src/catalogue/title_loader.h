#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/files/bytes_at.h"
#include "runtime/strings/string_collection.h"
#include "runtime/threads/workers.h"

/// How a catalogue is read: the defaults suit the machine (MachinePlan);
/// tests make the pieces small.
struct TLoadPlan {
  unsigned Threads = 1;                  // 1 to 15
  std::size_t BlockSize = 64 * 1024;     // bytes per read
  std::uint64_t MinShare = 1 << 20;      // no thread reads less of the file
  std::uint64_t RoundBytes = 1 << 20;    // at least this much is read between two merges
  unsigned Rounds = 24;                  // and at most this many merges are made
  std::uint64_t RangeTitles = 20000;     // titles per key range
  std::uint64_t CachedBytes = 64 << 20;  // merges halved on 8 threads once stored titles pass this
  TThreadStarter StartThread = StartQuietThread;
};

/// One thread per core the process may run on, 1 to 15.
TLoadPlan MachinePlan();

/// Reads the titles of a catalogue into an empty `titles`. A first pass over
/// the whole catalogue finds the `page` smallest distinct titles; if those
/// are all of them, `titles` is complete on return. Otherwise `titles` is
/// being built on return: it serves that first page at once while the whole
/// list is built on other threads. Line rules and titles are those of
/// LineTitle, lines without a title left out. A read error in the first pass
/// is retried as RetryAfterError says or ends the process with the
/// fatal-error report at `where`. In the build, a device error is asked
/// about when the list is next waited for (RetryInBuild), and an error not
/// retried is reported then. The list is one reading: when the file has
/// changed by the end of the build, or by the time the list is first waited
/// for, it is loaded again from the start, up to three readings in all (the
/// third is kept however the file changes); a new reading begun by the
/// build gives its first page to `titles` as soon as it has it
/// (ReplaceFirst).
void LoadCatalogueTitles(std::unique_ptr<TBytesAt> source, const TLoadPlan& plan, std::size_t page,
                         TStringCollection& titles, const char* where);
