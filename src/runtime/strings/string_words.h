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

/// The 4 bytes at `bytes` as a number whose lowest byte is the first.
inline std::uint32_t LittleHalfWord(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, 4);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

/// The first min(size, 8) bytes at `bytes` as a number whose lowest byte is
/// the first, zeros past them. Reads no byte past `bytes + size`.
inline std::uint64_t LittleWord(const char* bytes, std::size_t size) {
  if (size >= 8) return LittleWord(bytes);
  auto byte = [bytes](std::size_t at) {
    return std::uint64_t(static_cast<unsigned char>(bytes[at])) << (8 * at);
  };
  // Two 4-byte loads that overlap cover 4 to 7 bytes.
  if (size >= 4)
    return LittleHalfWord(bytes) |
           (std::uint64_t(LittleHalfWord(bytes + size - 4)) << (8 * (size - 4)));
  if (size == 0) return 0;
  return byte(0) | byte(size / 2) | byte(size - 1);
}

/// Copies `size` bytes of a string. On a 32-bit machine up to 64 go 8 at a
/// time, the last 8 over those before them: a few moves, where the
/// library's copy of a variable size first sets itself up for any; a longer
/// string goes to it, which then pays. On a 64-bit one the library's copy
/// moves a short string in a few wide loads of its own, sooner still.
/// Reads and writes no byte outside the `size` at each end; the two must
/// not overlap.
inline void CopyShort(char* to, const char* from, std::size_t size) {
  auto move = [to, from](std::size_t at, auto word) {
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
  };
  if (sizeof(void*) >= 8 || size > 64) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    for (std::size_t i = 0; i + 8 < size; i += 8) move(i, std::uint64_t());
    move(size - 8, std::uint64_t());
  } else if (size >= 4) {
    move(0, std::uint32_t());
    move(size - 4, std::uint32_t());
  } else if (size != 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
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

/// The 64-bit product of `a` and `b`, its two halves folded by xor: one
/// multiplication on machines of every width.
inline std::uint32_t FoldedProduct32(std::uint32_t a, std::uint32_t b) {
  std::uint64_t product = std::uint64_t(a) * b;
  return std::uint32_t(product) ^ std::uint32_t(product >> 32);
}

/// A hash of a string for tables in memory, made for machines without a
/// 128-bit product: the bytes 16 at a time, 8 of them into each of two
/// chains of 32-bit products that the processor runs side by side, then
/// both chains mixed into the high half, and that product mixed again into
/// the low half. The same value on every width and byte order.
inline std::uint64_t HashBytesByHalves(std::string_view text) {
  constexpr std::uint32_t Odd0 = 0x78BD642F, Odd1 = 0xE7037ED1, Odd2 = 0xA0B428DB,
                          Odd3 = 0x8EBC6AF1, Odd4 = 0x9C88C6E3, Odd5 = 0xA0761D65;
  const char* bytes = text.data();
  std::size_t size = text.size();
  std::uint32_t one = Odd0 ^ std::uint32_t(size), other = Odd1;
  // 16 bytes, as four numbers in their order.
  auto mix = [&one, &other](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    one = FoldedProduct32(a ^ Odd2, d ^ one);
    other = FoldedProduct32(b ^ Odd3, c ^ other);
  };
  auto half = [bytes](std::size_t at) { return LittleHalfWord(bytes + at); };
  if (size > 16) {
    for (std::size_t i = 0; i + 16 < size; i += 16)
      mix(half(i), half(i + 4), half(i + 8), half(i + 12));
    mix(half(size - 16), half(size - 12), half(size - 8), half(size - 4));
  } else if (size > 8) {
    // Loads that overlap, which the size tells apart.
    mix(half(0), half(4), half(size - 8), half(size - 4));
  } else if (size >= 4) {
    mix(half(0), half(size - 4), 0, 0);
  } else if (size > 0) {
    auto byte = [bytes](std::size_t at) {
      return std::uint32_t(static_cast<unsigned char>(bytes[at]));
    };
    mix(byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0, 0, 0);
  } else {
    mix(0, 0, 0, 0);
  }
  std::uint64_t product = std::uint64_t(one ^ Odd4) * (other ^ Odd5);
  std::uint32_t low = std::uint32_t(product), high = std::uint32_t(product >> 32);
  return (std::uint64_t(low ^ high) << 32) | FoldedProduct32(low ^ Odd1, high ^ Odd2);
}

#if defined(__SIZEOF_INT128__)
/// The 128-bit product of `a` and `b`, its two halves folded by xor.
inline std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
  __extension__ using TWide = unsigned __int128;
  TWide product = TWide(a) * b;
  return std::uint64_t(product) ^ std::uint64_t(product >> 64);
}

/// A hash of a string for tables in memory: the bytes 16 at a time, each
/// pair of words folded by one wide multiplication. The same value on every
/// byte order; machines without a 128-bit product hash by halves.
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
#else
inline std::uint64_t HashBytes(std::string_view text) {
  return HashBytesByHalves(text);
}
#endif
