#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "runtime/strings/has_sse2.h"

// The line rules of text-file input, which every reader of the catalogue
// and of config.ini follows over blocks of bytes: a CR ends a line, and one
// LF right after it belongs to that line end, also when the CR ends one
// block and the LF begins the next; any other LF is an ordinary byte.
// Ctrl-Z ends the input: nothing at or after it counts. A line yields its
// first 255 bytes and the rest of it is skipped. Of a catalogue line, the
// first 11 bytes are the launch name and the rest is the title.

/// The byte that ends a line.
inline constexpr char LineEndByte = '\r';
/// The byte that ends the input.
inline constexpr char CtrlZ = 0x1A;
/// The bytes a line yields at most.
inline constexpr std::size_t MaxLineLength = 255;

/// How many bytes of a block count: those before its first Ctrl-Z, or all.
inline std::size_t InputLength(const char* data, std::size_t size) {
  const void* stop = std::memchr(data, CtrlZ, size);
  return stop != nullptr ? static_cast<std::size_t>(static_cast<const char*>(stop) - data) : size;
}

/// The first line end in [at, end), or null, by the C library's search.
inline const char* FindLineEndByLibrary(const char* at, const char* end) {
  return static_cast<const char*>(std::memchr(at, LineEndByte, static_cast<std::size_t>(end - at)));
}

#if defined(__i386__) || defined(__x86_64__)
// Lines are short: 16 bytes at a time in a vector register find the end of
// most in a few steps, where a call of memchr first sets itself up for any
// length. The bytes after the last 16 go to memchr. Only a caller with the
// same target attribute has it inlined: a loop over many lines wants one.
[[gnu::target("sse2")]] inline const char* FindLineEndByVectors(const char* at, const char* end) {
  const __m128i ends = _mm_set1_epi8(LineEndByte);
  for (; end - at >= 16; at += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ends)))
      return at + std::countr_zero(static_cast<unsigned>(found));
  }
  return FindLineEndByLibrary(at, end);
}
#endif

/// The first line end in [at, end), or null.
inline const char* FindLineEnd(const char* at, const char* end) {
#if defined(__i386__) || defined(__x86_64__)
  if (HasSse2()) return FindLineEndByVectors(at, end);
#endif
  return FindLineEndByLibrary(at, end);
}

/// Whether the byte right after a line end's CR belongs to that end.
inline bool JoinsLineEnd(char byte) {
  return byte == '\n';
}

/// What each byte of the input is to a reader from its start, one byte at a
/// time across blocks; the bytes from a Ctrl-Z on (InputLength) are not
/// given to it.
class TLineBytes {
 public:
  enum TKind {
    Yielded,  // a byte of a line that the line yields
    Cut,      // a byte of a line past its first 255
    End,      // the CR that ends a line
    EndLF,    // the LF right after that CR, part of the line end
  };

  TKind Next(char byte) {
    bool afterEnd = AfterEnd;
    AfterEnd = byte == LineEndByte;
    if (AfterEnd) {
      Length = 0;
      return End;
    }
    if (afterEnd && JoinsLineEnd(byte)) return EndLF;
    if (Length == MaxLineLength) return Cut;
    ++Length;
    return Yielded;
  }

 private:
  std::size_t Length = 0;  // bytes the current line has yielded
  bool AfterEnd = false;
};

/// Width of a catalogue line's launch name.
inline constexpr std::size_t LaunchNameLength = 11;

/// A catalogue line's launch name: its first 11 bytes, blanks included.
inline std::string_view LineLaunchName(std::string_view line) {
  return line.substr(0, LaunchNameLength);
}

/// A catalogue line's title: byte 12 to the end, empty for a line of 11
/// bytes or fewer.
inline std::string_view LineTitle(std::string_view line) {
  return line.size() > LaunchNameLength ? line.substr(LaunchNameLength) : std::string_view();
}
