#include "terminal/terminal_platform.h"

#include <cerrno>

#include "runtime/child_program.h"
#include "runtime/console.h"
#include "runtime/ends.h"
#include "terminal/error_prompt.h"
#include "terminal/renderer.h"
#include "terminal/signals.h"

namespace {

TTerminalPlatform* Current = nullptr;

void GiveBackAtExit() {
  TTty::Leave();
}

}  // namespace

TTerminalPlatform::TTerminalPlatform() : TTerminalPlatform(OpenTerminal()) {}

TTerminalPlatform::TTerminalPlatform(int ttyFd)
    : tty_(ttyFd),
      screen_(tty_.Size().X, tty_.Size().Y),
      shadow_(screen_.Width(), screen_.Height()),
      events_(clock_) {
  Current = this;
  static bool registered = false;
  if (!registered) AtExit(GiveBackAtExit);
  registered = true;
  Console::SetOutput(ttyFd);
  InstallSignalHandlers();
  TTty::Enter(true);
  shadow_.CursorShown = 0;
  SetChildHandOver({LeaveForChild, ReenterAfterChild});
  InstallSystemErrorPrompt(this);
}

TTerminalPlatform::~TTerminalPlatform() {
  InstallSystemErrorPrompt(nullptr);
  SetChildHandOver({});
  TTty::Leave();
  Current = nullptr;
}

void TTerminalPlatform::Flush() {
  if (!tty_.Write(Render(screen_, shadow_))) TerminalGone();
}

int TTerminalPlatform::TimeoutMs() const {
  std::int64_t now = clock_.NowMs();
  std::optional<std::int64_t> deadline = decoder_.Deadline();
  std::optional<std::int64_t> repeat = events_.NextRepeatMs();
  // A repeat already due but not taken (the key wait) wakes nobody.
  if (repeat && *repeat > now && (!deadline || *repeat < *deadline)) deadline = repeat;
  if (!deadline) return -1;
  return static_cast<int>(*deadline > now ? *deadline - now : 0);
}

void TTerminalPlatform::WaitForInput() {
  switch (tty_.Wait(TimeoutMs(), SignalFd())) {
    case TTty::TReady::Input: ReadInput(); break;
    case TTty::TReady::Gone: TerminalGone();
    case TTty::TReady::Other:
    case TTty::TReady::None: break;
  }
  HandleSignals();
  decoder_.Expire(clock_.NowMs(), inputs_);
  Decoded();
}

void TTerminalPlatform::ReadInput() {
  bytes_.clear();
  if (!tty_.Read(bytes_)) TerminalGone();
  decoder_.Feed(bytes_, clock_.NowMs(), inputs_);
}

void TTerminalPlatform::Decoded() {
  for (const TInput& input : inputs_) events_.Put(input);
  inputs_.clear();
}

void TTerminalPlatform::HandleSignals() {
  unsigned reports = TakeSignals();
  if (reports & sgResized) {
    TPoint size = tty_.Size();
    shadow_.Resize(size.X, size.Y);
  }
  if (reports) Repaint(reports & sgResized);
}

// Paints the whole model again; after a resize on a cleared screen, as the
// terminal may have moved or cut what it showed.
void TTerminalPlatform::Repaint(bool clear) {
  if (clear && !tty_.Write("\x1b[0m\x1b[2J")) TerminalGone();
  shadow_.Forget();
  screen_.MarkAllDrawn();
  Flush();
}

void TTerminalPlatform::TerminalGone() {
  Terminate(errno != 0 ? errno : EIO);
}

void TTerminalPlatform::LeaveForChild() {
  TTty::Leave();
}

void TTerminalPlatform::ReenterAfterChild() {
  TTty::Enter(false);
  // Nothing on the terminal is known now; what is not drawn again stays as
  // the child left it.
  if (Current != nullptr) Current->shadow_.Forget();
}
