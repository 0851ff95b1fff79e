#include "runtime/strings/keyed_sort.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "runtime/strings/has_sse2.h"
#include "runtime/strings/stored_string.h"

namespace {

// Byte order of two strings that agree before byte `from`: 8 bytes at a
// time as big-endian keys, then the shorter first.
bool LessFrom(std::string_view a, std::string_view b, std::size_t from) {
  for (;; from += 8) {
    if (from >= a.size() || from >= b.size()) return a.size() < b.size();
    std::uint64_t keyA = OrderKey(a.substr(from)), keyB = OrderKey(b.substr(from));
    if (keyA != keyB) return keyA < keyB;
  }
}

// One pass of the radix sort: each string to the next place of its key's
// byte `at` in memory. The key's byte is read from memory: one load, where
// a 32-bit machine shifts a 64-bit key in several instructions.
[[gnu::always_inline]] inline void Scatter(const TKeyed* from, TKeyed* to, std::size_t count,
                                           std::uint32_t* starts, std::size_t at) {
  for (std::size_t i = 0; i < count; ++i)
    to[starts[reinterpret_cast<const unsigned char*>(&from[i].Key)[at]]++] = from[i];
}

#if defined(__i386__)
// 32-bit x86 moves a string's 16 bytes in four pieces, where a vector
// register, which its processors have from the Pentium 4 on, moves them in
// one; the choice is made once a pass.
[[gnu::target("sse2")]] void ScatterByVectors(const TKeyed* from, TKeyed* to, std::size_t count,
                                              std::uint32_t* starts, std::size_t at) {
  Scatter(from, to, count, starts, at);
}
#endif

void ScatterPass(const TKeyed* from, TKeyed* to, std::size_t count, std::uint32_t* starts,
                 std::size_t at) {
#if defined(__i386__)
  if (HasSse2()) return ScatterByVectors(from, to, count, starts, at);
#endif
  Scatter(from, to, count, starts, at);
}

// Puts strings in the order of their keys: a radix sort, a byte at a time
// from the lowest, each pass one stream over a range that fits the cache;
// bytes that all keys share take no pass. `scratch` holds as many.
void SortByKey(std::span<TKeyed> keyed, TKeyed* scratch) {
  std::size_t count = keyed.size();
  std::uint32_t counts[8][256] = {};
  // All eight counts of a key in one go, unrolled.
  [&]<std::size_t... Byte>(std::index_sequence<Byte...>) {
    for (const TKeyed& each : keyed) (++counts[Byte][(each.Key >> (8 * Byte)) & 0xFF], ...);
  }
  (std::make_index_sequence<8>());
  TKeyed* from = keyed.data();
  TKeyed* to = scratch;
  for (unsigned byte = 0; byte < 8; ++byte) {
    std::uint32_t* starts = counts[byte];
    if (starts[(from[0].Key >> (8 * byte)) & 0xFF] == count) continue;
    std::uint32_t sum = 0;
    for (unsigned digit = 0; digit < 256; ++digit) sum += std::exchange(starts[digit], sum);
    std::size_t at = std::endian::native == std::endian::little ? byte : 7 - byte;
    ScatterPass(from, to, count, starts, at);
    std::swap(from, to);
  }
  if (from != keyed.data()) std::copy(from, from + count, keyed.data());
}

// Sets each string's key to its 8 bytes from `depth`.
void KeysAt(std::span<TKeyed> keyed, const unsigned char* text, std::size_t depth) {
  for (TKeyed& each : keyed) each.Key = KeyAt(StoredText(text + each.Place), depth);
}

}  // namespace

void SortKeyed(std::span<TKeyed> keyed, const unsigned char* text, std::size_t depth,
               TKeyed* scratch) {
  auto textOf = [text](const TKeyed& each) { return StoredText(text + each.Place); };
  // Few strings are sorted sooner by comparing them.
  if (keyed.size() < 32) {
    std::sort(keyed.begin(), keyed.end(), [&](const TKeyed& a, const TKeyed& b) {
      return a.Key != b.Key ? a.Key < b.Key : LessFrom(textOf(a), textOf(b), depth + 8);
    });
    return;
  }
  SortByKey(keyed, scratch);
  for (auto run = keyed.begin(); run != keyed.end();) {
    auto end = std::find_if(run + 1, keyed.end(),
                            [run](const TKeyed& each) { return each.Key != run->Key; });
    if (end - run > 1) {
      auto longer =
          std::partition(run, end, [depth](const TKeyed& each) { return each.Size <= depth + 8; });
      std::sort(run, longer, [](const TKeyed& a, const TKeyed& b) { return a.Size < b.Size; });
      KeysAt({longer, end}, text, depth + 8);
      SortKeyed({longer, end}, text, depth + 8, scratch);
    }
    run = end;
  }
}
