#pragma once

#include <string>
#include <vector>

#include "terminal/clock.h"
#include "terminal/event_source.h"
#include "terminal/key_decoder.h"
#include "terminal/platform.h"
#include "terminal/terminal_image.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_kind.h"

/// The platform over a terminal's bytes, without I/O of its own: decodes
/// what the terminal sends into events, sends the screen model as the
/// difference against what the terminal is known to show, keeps the
/// deadlines (a lone ESC, the repeats of a held button) in the wait, and
/// repaints after a resize or a continue. A terminal that goes away ends
/// the process with the error's number.
class TTerminalSession : public TPlatform {
 public:
  /// A session on a terminal that shows what `kind` says.
  TTerminalSession(TTerminalIo& io, const TClock& clock, const TTerminalKind& kind);

  TScreenBuffer& Screen() override { return Model; }
  void Flush() override;
  bool GetMouseEvent(TEvent& event) override { return Events.GetMouseEvent(event); }
  bool GetKeyEvent(TEvent& event) override { return Events.GetKeyEvent(event); }
  /// Waits on the terminal until input, a signal report, the next repeat
  /// tick while a button is held, or the end of the wait for a lone ESC.
  void WaitForInput() override;
  /// Takes what the terminal has sent, without waiting, as type-ahead:
  /// true when `key` was among it (the keys after it are dropped).
  bool TypedAhead(std::uint16_t key);

  /// Moves the terminal's cursor from the views' place to the top-left
  /// corner, where a child program is handed it; after a child (nothing
  /// flushed since) it stays where that child and the echo left it. The
  /// views place it again at their next flush.
  void HomeCursor();
  /// Nothing on the terminal is known any more (after a child program):
  /// cells drawn afterwards are sent in full, the pen is reset.
  void ForgetPicture() { Image.Forget(); }
  /// What the terminal shows, as the session was given it.
  const TTerminalKind& Kind() const { return TerminalKind; }
  /// The terminal's cursor is hidden now (the tty hid it when it took over).
  void CursorHidden() { Image.CursorShown = 0; }

 private:
  int TimeoutMs() const;
  void ReadInput();
  void Decoded();
  void HandleSignals();
  void Resize();
  void Repaint(bool clear);
  void Send(std::string_view bytes);

  TTerminalIo& Io;
  const TClock& Clock;
  TTerminalKind TerminalKind;
  TScreenBuffer Model;
  TTerminalImage Image;
  TKeyDecoder Decoder;
  TEventSource Events;
  std::string Bytes;
  std::vector<TInput> Inputs;
};
