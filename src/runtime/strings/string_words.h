#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Short strings read a machine word at a time: loads of fixed size, which
// the compiler makes single instructions, where a copy of a variable size
// would be a library call.

/// The 8 bytes at `bytes` as a number whose lowest byte is the first.
inline std::uint64_t LittleWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

/// The first min(size, 8) bytes at `bytes` as a number whose lowest byte is
/// the first, zeros past them. Reads no byte past `bytes + size`.
inline std::uint64_t LittleWord(const char* bytes, std::size_t size) {
  if (size >= 8) return LittleWord(bytes);
  auto byte = [bytes](std::size_t at) {
    return std::uint64_t(static_cast<unsigned char>(bytes[at])) << (8 * at);
  };
  if (size >= 4) {
    // Two 4-byte loads that overlap cover 4 to 7 bytes.
    std::uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + size - 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
      low = __builtin_bswap32(low);
      high = __builtin_bswap32(high);
    }
    return std::uint64_t(low) | (std::uint64_t(high) << (8 * (size - 4)));
  }
  if (size == 0) return 0;
  return byte(0) | byte(size / 2) | byte(size - 1);
}

/// Whether two strings of the same size hold the same bytes.
inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  if (size < 8) return LittleWord(a, size) == LittleWord(b, size);
  std::size_t i = 0;
  for (; i + 8 < size; i += 8)
    if (LittleWord(a + i) != LittleWord(b + i)) return false;
  // The last 8 bytes, which may overlap the ones compared.
  return LittleWord(a + size - 8) == LittleWord(b + size - 8);
}

/// How many bytes the first `size` bytes of two strings have in common
/// from their start.
inline std::size_t CommonLength(const char* a, const char* b, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8)
    if (std::uint64_t differ = LittleWord(a + i) ^ LittleWord(b + i))
      return i + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
  for (; i < size && a[i] == b[i]; ++i) {}
  return i;
}

/// The 128-bit product of `a` and `b`, its two halves folded by xor: built
/// from four 32-bit products, the same answer as a 128-bit multiplication
/// on machines that have none.
inline std::uint64_t FoldedProductByHalves(std::uint64_t a, std::uint64_t b) {
  std::uint64_t aLow = std::uint32_t(a), aHigh = a >> 32, bLow = std::uint32_t(b), bHigh = b >> 32;
  std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
  // Below 3 * 2^32: the sum does not overflow, and its top is the carry.
  std::uint64_t middle = (lowLow >> 32) + std::uint32_t(lowHigh) + std::uint32_t(highLow);
  std::uint64_t low = (middle << 32) | std::uint32_t(lowLow);
  std::uint64_t high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
  return low ^ high;
}

/// The 128-bit product of `a` and `b`, its two halves folded by xor.
inline std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using TWide = unsigned __int128;
  TWide product = TWide(a) * b;
  return std::uint64_t(product) ^ std::uint64_t(product >> 64);
#else
  return FoldedProductByHalves(a, b);
#endif
}

/// A hash of a string for tables in memory: the bytes 16 at a time, each
/// pair of words folded by one wide multiplication. The same value on every
/// width and byte order.
inline std::uint64_t HashBytes(std::string_view text) {
  constexpr std::uint64_t Odd0 = 0xA0761D6478BD642Full, Odd1 = 0xE7037ED1A0B428DBull,
                          Odd2 = 0x8EBC6AF09C88C6E3ull;
  const char* bytes = text.data();
  std::size_t size = text.size();
  std::uint64_t state = Odd0 ^ size, first, last;
  if (size <= 16) {
    first = LittleWord(bytes, size);
    last = size > 8 ? LittleWord(bytes + size - 8) : 0;
  } else {
    std::size_t i = 0;
    if (size > 48) {
      // Two chains of multiplications, which the processor runs side by side.
      std::uint64_t other = state ^ Odd2;
      for (; i + 48 < size; i += 32) {
        state = FoldedProduct(LittleWord(bytes + i) ^ Odd1, LittleWord(bytes + i + 8) ^ state);
        other =
            FoldedProduct(LittleWord(bytes + i + 16) ^ Odd2, LittleWord(bytes + i + 24) ^ other);
      }
      state ^= other;
    }
    for (; i + 16 < size; i += 16)
      state = FoldedProduct(LittleWord(bytes + i) ^ Odd1, LittleWord(bytes + i + 8) ^ state);
    first = LittleWord(bytes + size - 16);
    last = LittleWord(bytes + size - 8);
  }
  return FoldedProduct(Odd1 ^ size, FoldedProduct(first ^ Odd1, last ^ state));
}
