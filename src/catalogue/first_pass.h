#pragma once

// The loader's first pass: the first page, the sample and the count of a
// catalogue, on several threads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_shares.h"
#include "runtime/strings/smallest_strings.h"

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

// The first pass over shares on several threads; the shares after the first
// Ctrl-Z do not count. There are a few shares for each thread, each read by
// the first thread free for it, so that a thread that another job slows
// leaves the rest of its part to the others.
TFirstPass FirstPass(TBytesAt& source, const TLoadPlan& plan, std::size_t page, TRetry retry);
