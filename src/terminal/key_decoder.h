#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/event.h"
#include "terminal/input_charset.h"

/// A mouse report as the terminal sends it; the event source turns it into
/// events (held buttons, double clicks, repeats).
struct TMouseReport {
  enum TAction : std::uint8_t { Press, Release, Move };
  TAction Action = Press;
  /// mbLeftButton, mbRightButton or mbMiddleButton; 0 on a release that does
  /// not say which button (the X10 form).
  std::uint8_t Button = 0;
  TPoint Where;  ///< 0-based cell
  friend bool operator==(const TMouseReport&, const TMouseReport&) = default;
};

/// One decoded input: a key press (PC code) or a mouse report.
struct TInput {
  bool IsMouse = false;
  std::uint16_t KeyCode = 0;
  TMouseReport Mouse;
  static TInput Key(std::uint16_t code) {
    TInput input;
    input.KeyCode = code;
    return input;
  }
  static TInput Pointer(const TMouseReport& report) {
    TInput input;
    input.IsMouse = true;
    input.Mouse = report;
    return input;
  }
  friend bool operator==(const TInput&, const TInput&) = default;
};

/// Milliseconds a lone ESC (or another unfinished sequence) waits for more
/// bytes before it is taken as it stands.
inline constexpr std::int64_t EscapeWaitMs = 50;

/// Milliseconds without a byte after which a paste whose end marker never
/// came counts as ended, so that a lost marker cannot swallow keys for good.
inline constexpr std::int64_t PasteWaitMs = 1000;

/// Turns the bytes read from the terminal into key presses and mouse
/// reports. Does no I/O: bytes come in with the time they arrived; an
/// unfinished sequence waits until Deadline() and is then settled by Expire.
/// A bracketed paste (CSI 200 ~ to CSI 201 ~) is dropped whole: pasted text
/// is never keys. Bytes from 0x80 read in the terminal's character set.
class TKeyDecoder {
 public:
  explicit TKeyDecoder(const TInputCharset& charset = {}) : Charset(charset) {}

  /// Decodes what the bytes complete and appends it to `out`.
  void Feed(std::string_view bytes, std::int64_t nowMs, std::vector<TInput>& out);
  /// When the bytes held back must be settled; empty when none are held.
  std::optional<std::int64_t> Deadline() const;
  /// Settles held bytes once the deadline has passed: a lone ESC becomes Esc,
  /// ESC with an unfinished sequence its Alt key or nothing.
  void Expire(std::int64_t nowMs, std::vector<TInput>& out);

 private:
  enum class TResult { Done, NeedMore };
  void Drain(bool final, std::vector<TInput>& out);
  std::size_t SkipPaste(std::string_view bytes, bool final);
  TResult DecodeOne(std::string_view bytes, bool final, std::size_t& used,
                    std::vector<TInput>& out);
  TResult DecodeEscape(std::string_view bytes, bool final, std::size_t& used,
                       std::vector<TInput>& out);
  TResult DecodeSequence(std::string_view bytes, bool final, std::size_t& used,
                         std::vector<TInput>& out);
  TResult DecodeUtf8(std::string_view bytes, bool final, std::size_t& used,
                     std::vector<TInput>& out);
  static std::size_t ScanSequence(std::string_view bytes, std::size_t start);

  TInputCharset Charset;
  std::string Pending;
  bool Skipping = false;  // inside an overlong sequence, dropping to its final byte
  bool Pasting = false;   // inside a bracketed paste, dropping to its end marker
  std::int64_t LastByteMs = 0;
};
