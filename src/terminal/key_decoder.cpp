#include "terminal/key_decoder.h"

#include <algorithm>

#include "terminal/control_sequences.h"
#include "terminal/escape_sequences.h"
#include "terminal/key_codes.h"
#include "terminal/pc_keys.h"

namespace {

// Longest CSI or SS3 kept while it waits for its final byte; a longer one is
// dropped up to its final byte.
constexpr std::size_t MaxSequence = 32;
constexpr std::size_t NoFinal = std::string::npos;
constexpr std::size_t Aborted = NoFinal - 1;

bool IsFinal(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || c == '$';
}
bool IsInner(unsigned char c) {
  return c >= 0x20 && c <= 0x3F;
}

void PushKey(std::uint16_t code, std::vector<TInput>& out) {
  if (code != 0) out.push_back(TInput::Key(code));
}

}  // namespace

void TKeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs, std::vector<TInput>& out) {
  // The rest of an overlong sequence is dropped up to its final byte; a
  // control byte ends it too and counts as typed.
  while (Skipping && !bytes.empty()) {
    unsigned char c = static_cast<unsigned char>(bytes.front());
    if (c < 0x20 || c > 0x7E) {
      Skipping = false;
      break;
    }
    bytes.remove_prefix(1);
    if (IsFinal(c)) Skipping = false;
  }
  if (bytes.empty() && Pending.empty()) return;
  Pending.append(bytes);
  LastByteMs = nowMs;
  Drain(false, out);
}

std::optional<std::int64_t> TKeyDecoder::Deadline() const {
  if (Pasting) return LastByteMs + PasteWaitMs;
  if (Pending.empty() && !Skipping) return std::nullopt;
  return LastByteMs + EscapeWaitMs;
}

void TKeyDecoder::Expire(std::int64_t nowMs, std::vector<TInput>& out) {
  std::optional<std::int64_t> deadline = Deadline();
  if (!deadline || nowMs < *deadline) return;
  Skipping = false;
  Drain(true, out);
  Pasting = false;
}

// Decodes from the front of the held bytes; `final` says no more will come.
void TKeyDecoder::Drain(bool final, std::vector<TInput>& out) {
  std::size_t start = 0;
  while (start < Pending.size()) {
    std::size_t used = 0;
    std::string_view rest(Pending.data() + start, Pending.size() - start);
    if (Pasting) {
      start += SkipPaste(rest, final);
      if (Pasting) break;
      continue;
    }
    if (DecodeOne(rest, final, used, out) == TResult::NeedMore) break;
    start += used;
  }
  Pending.erase(0, start);
}

// How many pasted bytes to drop: up to the end marker, or all but what may
// be the start of a marker split across reads.
std::size_t TKeyDecoder::SkipPaste(std::string_view bytes, bool final) {
  std::size_t end = bytes.find(Vt::PasteEnd);
  if (end != std::string_view::npos || final) Pasting = false;
  if (end != std::string_view::npos) return end + Vt::PasteEnd.size();
  if (final) return bytes.size();
  for (std::size_t keep = std::min(bytes.size(), Vt::PasteEnd.size() - 1); keep > 0; --keep)
    if (Vt::PasteEnd.starts_with(bytes.substr(bytes.size() - keep))) return bytes.size() - keep;
  return bytes.size();
}

TKeyDecoder::TResult TKeyDecoder::DecodeOne(std::string_view bytes, bool final, std::size_t& used,
                                            std::vector<TInput>& out) {
  unsigned char c = static_cast<unsigned char>(bytes[0]);
  if (c == 0x1B) return DecodeEscape(bytes, final, used, out);
  if (c >= 0x80 && Charset.Utf8()) return DecodeUtf8(bytes, final, used, out);
  used = 1;
  if (c >= 0x80) {
    PushKey(OneByteKeyCode(c, Charset.Cp437(c)), out);
  } else if (c == '\r' && bytes.size() > 1 && bytes[1] == '\n') {
    // CR LF: a terminal in newline mode sends it for Enter. A CR is never
    // held back, so both came in the same read.
    PushKey(kbEnter, out);
    used = 2;
  } else {
    PushKey(PlainKeyCode(c), out);
  }
  return TResult::Done;
}

// Index of the final byte of the sequence whose parameters start at
// `start`; NoFinal if it has not arrived, Aborted at a byte no sequence holds.
std::size_t TKeyDecoder::ScanSequence(std::string_view bytes, std::size_t start) {
  for (std::size_t i = start; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (IsFinal(c)) return i;
    if (!IsInner(c)) return Aborted;
  }
  return NoFinal;
}

TKeyDecoder::TResult TKeyDecoder::DecodeEscape(std::string_view bytes, bool final,
                                               std::size_t& used, std::vector<TInput>& out) {
  if (bytes.size() == 1) {
    if (!final) return TResult::NeedMore;
    PushKey(kbEsc, out);
    used = 1;
    return TResult::Done;
  }
  unsigned char next = static_cast<unsigned char>(bytes[1]);
  if (next == '[' || next == 'O') return DecodeSequence(bytes, final, used, out);
  used = 2;
  if (next >= 0x20 && next <= 0x7F) {
    PushKey(AltKeyCode(next), out);
  } else {
    // ESC before a control byte or a second ESC: Esc, and the byte stands alone.
    PushKey(kbEsc, out);
    used = 1;
  }
  return TResult::Done;
}

// ESC [ ... final (CSI) or ESC O ... final (SS3).
TKeyDecoder::TResult TKeyDecoder::DecodeSequence(std::string_view bytes, bool final,
                                                 std::size_t& used, std::vector<TInput>& out) {
  bool csi = bytes[1] == '[';
  // ESC [ [ A: the Linux console's function keys take the byte after the bracket.
  std::size_t start = csi && bytes.size() > 2 && bytes[2] == '[' ? 3 : 2;
  std::size_t end = start == 3 ? (bytes.size() > 3 ? 3 : NoFinal) : ScanSequence(bytes, start);
  if (end == Aborted) {
    used = start;  // dropped; the odd byte is read again on its own
    while (used < bytes.size() && IsInner(static_cast<unsigned char>(bytes[used]))) ++used;
    return TResult::Done;
  }
  if (end == NoFinal) {
    used = bytes.size();
    if (final) {
      // ESC [ or ESC O alone is Alt with that character.
      if (bytes.size() == 2) PushKey(AltKeyCode(bytes[1]), out);
      return TResult::Done;
    }
    if (bytes.size() <= MaxSequence) return TResult::NeedMore;
    Skipping = true;
    return TResult::Done;
  }
  std::string_view body = bytes.substr(2, end - 1);
  if (bytes.substr(0, end + 1) == Vt::PasteStart) {
    Pasting = true;
    used = end + 1;
    return TResult::Done;
  }
  if (csi && body == "M") {
    // ESC [ M b x y: the X10 mouse form, three raw bytes follow.
    if (bytes.size() < end + 4) {
      if (!final) return TResult::NeedMore;
      used = bytes.size();
      return TResult::Done;
    }
    if (std::optional<TInput> input = X10MouseInput(bytes.substr(end + 1, 3)))
      out.push_back(*input);
    used = end + 4;
    return TResult::Done;
  }
  if (std::optional<TInput> input = csi ? CsiInput(body) : Ss3Input(body)) out.push_back(*input);
  used = end + 1;
  return TResult::Done;
}

TKeyDecoder::TResult TKeyDecoder::DecodeUtf8(std::string_view bytes, bool final, std::size_t& used,
                                             std::vector<TInput>& out) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (used = 1; used < length; ++used) {
    if (used == bytes.size()) {
      if (!final) return TResult::NeedMore;
      return TResult::Done;  // cut short: dropped
    }
    unsigned char c = static_cast<unsigned char>(bytes[used]);
    if ((c & 0xC0) != 0x80) return TResult::Done;  // broken: dropped, c read again
    codePoint = codePoint << 6 | (c & 0x3F);
  }
  // A stray continuation byte or an unknown lead byte is dropped alone; a
  // character code page 437 lacks is dropped whole.
  if (length > 1) PushKey(Utf8KeyCode(codePoint), out);
  return TResult::Done;
}
