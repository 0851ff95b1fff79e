#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "runtime/files/line_rules.h"

/// The line rules over bytes that arrive in blocks of any size; the
/// physical end ends the last line, with or without a line end.
class TLineSplitter {
 public:
  /// Splits the next block, calling line(std::string_view) for every line
  /// that it ends. False once a Ctrl-Z has ended the input: nothing at or
  /// after it counts, this block's rest included.
  template <class TOnLine>
  bool Feed(const char* data, std::size_t size, TOnLine&& line);
  /// The physical end (or the Ctrl-Z): yields the last line if it is open.
  template <class TOnLine>
  void Finish(TOnLine&& line);
  /// Where in the last block fed a Ctrl-Z stood, once Feed returned false.
  std::size_t StopOffset() const { return Stop; }

 private:
  // The block split by Find for each line end; inlined into each caller, so
  // that Find is too.
  template <const char* (*Find)(const char*, const char*), class TOnLine>
  [[gnu::always_inline]] inline bool Split(const char* data, std::size_t size, TOnLine& line);
#if defined(__i386__) || defined(__x86_64__)
  // The vector search, chosen once a block: only a caller built for its
  // instructions has it inlined.
  template <class TOnLine>
  [[gnu::target("sse2")]] bool SplitByVectors(const char* data, std::size_t size, TOnLine& line) {
    return Split<FindLineEndByVectors>(data, size, line);
  }
#endif

  char Carry[MaxLineLength];
  std::size_t CarryLength = 0;
  bool InLine = false;  // bytes of a line without its end yet
  bool LineFeedPending = false;
  bool Stopped = false;
  std::size_t Stop = 0;
};

template <class TOnLine>
bool TLineSplitter::Feed(const char* data, std::size_t size, TOnLine&& line) {
#if defined(__i386__) || defined(__x86_64__)
  if (HasSse2()) return SplitByVectors(data, size, line);
#endif
  return Split<FindLineEndByLibrary>(data, size, line);
}

template <const char* (*Find)(const char*, const char*), class TOnLine>
bool TLineSplitter::Split(const char* data, std::size_t size, TOnLine& line) {
  if (Stopped) return false;
  if (std::size_t counted = InputLength(data, size); counted != size) {
    Stop = size = counted;
    Stopped = true;
  }
  const char* at = data;
  const char* end = data + size;
  if (LineFeedPending && at != end) {
    LineFeedPending = false;
    if (JoinsLineEnd(*at)) ++at;
  }
  while (at != end) {
    const char* cr = Find(at, end);
    const char* stop = cr != nullptr ? cr : end;
    if (!InLine && cr != nullptr) {
      // The whole line lies in this block: no copy.
      line(std::string_view(at, std::min<std::size_t>(cr - at, MaxLineLength)));
    } else {
      std::size_t count = std::min<std::size_t>(stop - at, MaxLineLength - CarryLength);
      std::memcpy(Carry + CarryLength, at, count);
      CarryLength += count;
      InLine = true;
      if (cr != nullptr) {
        line(std::string_view(Carry, CarryLength));
        CarryLength = 0;
        InLine = false;
      }
    }
    if (cr == nullptr) break;
    at = cr + 1;
    if (at == end) {
      LineFeedPending = true;
      break;
    }
    if (JoinsLineEnd(*at)) ++at;
  }
  return !Stopped;
}

template <class TOnLine>
void TLineSplitter::Finish(TOnLine&& line) {
  if (InLine) line(std::string_view(Carry, CarryLength));
  CarryLength = 0;
  InLine = false;
}
