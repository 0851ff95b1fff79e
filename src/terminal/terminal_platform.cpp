#include "terminal/terminal_platform.h"

#include <cerrno>

#include "runtime/children/child_program.h"
#include "runtime/ends/ends.h"
#include "terminal/child_stop.h"
#include "terminal/console_output.h"
#include "terminal/crash_signals.h"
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
  InstallCrashHandlers();
  if (!TTty::Enter()) Terminate(errno);
  Session.CursorHidden();
  SetChildHandOver({LeaveForChild, ReenterAfterChild, StopWithChild, this});
}

TTerminalPlatform::~TTerminalPlatform() {
  SetChildHandOver({});
  // The process is ending: a terminal that refuses its modes has gone.
  TTty::Leave();
}

void TTerminalPlatform::LeaveForChild(void* platform) {
  static_cast<TTerminalPlatform*>(platform)->Session.HomeCursor();
  if (!TTty::HandOver()) Terminate(errno);
}

void TTerminalPlatform::ReenterAfterChild(void* platform) {
  // Before the modes: setting them from outside the foreground would stop
  // the launcher, or fail in an orphaned process group.
  if (!TTty::TakeForeground() || !TTty::Enter()) Terminate(errno);
  // Nothing on the terminal is known now; what is not drawn again stays as
  // the child left it.
  static_cast<TTerminalPlatform*>(platform)->Session.ForgetPicture();
}
