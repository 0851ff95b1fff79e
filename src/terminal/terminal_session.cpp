#include "terminal/terminal_session.h"

#include <cerrno>

#include "runtime/ends/ends.h"
#include "terminal/control_sequences.h"
#include "terminal/renderer.h"
#include "terminal/signals.h"

namespace {

[[noreturn]] void TerminalGone() {
  Terminate(errno != 0 ? errno : EIO);
}

// A model of the terminal's size, asked once.
TScreenBuffer ModelOfSize(TPoint size) {
  return TScreenBuffer(size.X, size.Y);
}

}  // namespace

TTerminalSession::TTerminalSession(TTerminalIo& io, const TClock& clock, const TTerminalKind& kind)
    : Io(io),
      Clock(clock),
      TerminalKind(kind),
      Model(ModelOfSize(io.Size())),
      Image(Model.Width(), Model.Height()),
      Decoder(kind.Input),
      Events(clock) {}

void TTerminalSession::Flush() {
  Send(Render(Model, Image, TerminalKind));
}

void TTerminalSession::HomeCursor() {
  if (!Image.CursorKnown) return;
  Model.SetCursor({0, 0}, Model.CursorVisible());
  Flush();
}

void TTerminalSession::Send(std::string_view bytes) {
  if (!bytes.empty() && !Io.Write(bytes)) TerminalGone();
}

int TTerminalSession::TimeoutMs() const {
  std::int64_t now = Clock.NowMs();
  std::optional<std::int64_t> deadline = Decoder.Deadline();
  std::optional<std::int64_t> repeat = Events.NextRepeatMs();
  // A repeat already due but not taken (the key wait) wakes nobody.
  if (repeat && *repeat > now && (!deadline || *repeat < *deadline)) deadline = repeat;
  if (!deadline) return -1;
  return static_cast<int>(*deadline > now ? *deadline - now : 0);
}

void TTerminalSession::WaitForInput() {
  switch (Io.Wait(TimeoutMs())) {
    case TTerminalIo::TReady::Input: ReadInput(); break;
    case TTerminalIo::TReady::Gone: TerminalGone();
    case TTerminalIo::TReady::Signal:
    case TTerminalIo::TReady::None: break;
  }
  HandleSignals();
  Decoder.Expire(Clock.NowMs(), Inputs);
  Decoded();
}

bool TTerminalSession::TypedAhead(std::uint16_t key) {
  for (;;) {
    switch (Io.Wait(0)) {
      case TTerminalIo::TReady::Input: ReadInput(); break;
      case TTerminalIo::TReady::Gone: TerminalGone();
      // Signal reports wait for the next WaitForInput.
      case TTerminalIo::TReady::Signal:
      case TTerminalIo::TReady::None: return false;
    }
    for (const TInput& input : Inputs) {
      if (!input.IsMouse && input.KeyCode == key) {
        Inputs.clear();
        return true;
      }
      Events.Put(input);
    }
    Inputs.clear();
  }
}

void TTerminalSession::ReadInput() {
  Bytes.clear();
  if (!Io.Read(Bytes)) TerminalGone();
  Decoder.Feed(Bytes, Clock.NowMs(), Inputs);
}

void TTerminalSession::Decoded() {
  for (const TInput& input : Inputs) Events.Put(input);
  Inputs.clear();
}

void TTerminalSession::HandleSignals() {
  unsigned reports = Io.TakeSignals();
  if (reports & sgResized) Resize();
  // A wake only ends the wait: the views draw what changed themselves.
  if (reports & (sgResized | sgContinued)) Repaint(reports & sgResized);
}

// The model takes the terminal's new size and the views paint it again.
void TTerminalSession::Resize() {
  TPoint size = Io.Size();
  Image.Resize(size.X, size.Y);
  if (size.X == Model.Width() && size.Y == Model.Height()) return;
  Model.Resize(size.X, size.Y);
  Resized();
}

// Paints the whole model again; after a resize on a cleared screen, as the
// terminal may have moved or cut what it showed.
void TTerminalSession::Repaint(bool clear) {
  Image.Forget();
  Model.MarkAllDrawn();
  // One write with the clear: a stop comes before or after the whole
  // picture, never between the clear and the rest.
  std::string bytes(clear ? Vt::Join<Vt::ResetAttributes, Vt::ClearScreen> : std::string_view());
  Send(bytes + Render(Model, Image, TerminalKind));
}
