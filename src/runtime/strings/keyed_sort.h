#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/strings/smallest_strings.h"

/// A string of a range being sorted: the 8 bytes of it that the sort is at,
/// as a key, its place and its size.
struct TKeyed {
  std::uint64_t Key;
  std::uint32_t Place;
  std::uint32_t Size;
};

/// A string's 8 bytes from `depth` as a key, zeros past its end.
inline std::uint64_t KeyAt(std::string_view text, std::size_t depth) {
  return OrderKey(text.substr(std::min(depth, text.size())));
}

/// Sorts strings that agree before byte `depth`, keyed by their 8 bytes
/// from there: by those keys, then each run that ties on them from 8 bytes
/// further on. In a run, a string that ends within the 8 bytes is a prefix
/// of every longer one, so those come first, shortest first; equal strings
/// end next to each other with the same key.
void SortKeyed(std::span<TKeyed> keyed, const unsigned char* text, std::size_t depth,
               TKeyed* scratch);
