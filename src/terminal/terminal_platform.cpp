#include "terminal/terminal_platform.h"

#include "runtime/child_program.h"
#include "runtime/ends.h"
#include "terminal/child_stop.h"
#include "terminal/console_output.h"
#include "terminal/signals.h"

namespace {

void GiveBackAtExit() {
  TTty::HandBack();
}

}  // namespace

TTerminalPlatform::TTerminalPlatform() : TTerminalPlatform(OpenTerminal()) {}

TTerminalPlatform::TTerminalPlatform(int ttyFd)
    : Tty(ttyFd), Session(Tty, Clock, ProbeTerminalKind()) {
  static bool registered = false;
  if (!registered) AtExit(GiveBackAtExit);
  registered = true;
  ConsoleOutput::SetWriter(TTty::Send);
  ConsoleOutput::SetKind(Session.Kind());
  Session.SetResizeHandler([this] { Resized(); });
  InstallSignalHandlers();
  TTty::Enter(true);
  Session.CursorHidden();
  SetChildHandOver({LeaveForChild, ReenterAfterChild, StopWithChild, this});
}

TTerminalPlatform::~TTerminalPlatform() {
  SetChildHandOver({});
  TTty::Leave();
}

void TTerminalPlatform::LeaveForChild(void*) {
  TTty::Leave();
}

void TTerminalPlatform::ReenterAfterChild(void* platform) {
  // Before the modes: setting them from outside the foreground would stop
  // the launcher, or fail in an orphaned process group.
  TTty::TakeForeground();
  TTty::Enter(false);
  // Nothing on the terminal is known now; what is not drawn again stays as
  // the child left it.
  static_cast<TTerminalPlatform*>(platform)->Session.ForgetPicture();
}
