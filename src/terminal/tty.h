#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "terminal/terminal_io.h"

/// Opens the terminal (/dev/tty, close-on-exec). Without one, or when TERM
/// says it is a dumb one, writes one line on standard error and ends the
/// process with status 1; call it before anything else.
int OpenTerminal();

/// The terminal the program runs on: the only code that sets its modes,
/// asks its size or waits on it. There is one per process; its static
/// operations are safe in signal handlers and exit handlers.
class TTty : public TTerminalIo {
 public:
  /// Takes the open terminal and remembers its modes as they are now. A
  /// descriptor whose modes cannot be read is no terminal: one line on
  /// standard error, status 1.
  explicit TTty(int fd);
  TTty(const TTty&) = delete;
  TTty& operator=(const TTty&) = delete;

  /// The terminal's size in cells; 80x25 when it does not say.
  TPoint Size() const override;

  /// Raw mode on; what a program may have left reset (the alternate screen,
  /// left without clearing the main one, the kitty keyboard protocol,
  /// modifyOtherKeys, scroll margins, insert mode, character sets, reverse
  /// screen, application cursor keys and keypad, focus reports, every mouse
  /// mode and encoding, and origin mode with the next Write); then the
  /// program's modes: autowrap, mouse tracking (1000, 1002, 1006) and
  /// bracketed paste. The cursor stays where it is, hidden when
  /// `hideCursor`. Meta-sends-escape is the user's and never touched. False
  /// (errno set) when the modes cannot be set: the terminal has gone.
  static bool Enter(bool hideCursor);
  /// The original modes back, mouse tracking and bracketed paste off. The
  /// picture, the pen and the cursor stay as they are. False (errno set)
  /// when the modes cannot be set back: the terminal has gone.
  static bool Leave();
  /// For a child program: Leave, with the terminal as a program started from
  /// the shell finds it: the default colours (SGR 0), G0 and G1 ASCII with
  /// G0 shifted in, a visible cursor. Nothing on the screen moves.
  static bool HandOver();
  /// At an end or a stop: the default colours (SGR 0), G0 and G1 ASCII, G0
  /// shifted in, the cursor shown at column 1 of an empty line below the
  /// picture (the screen scrolled up by a line; console text written last
  /// has put it there already), then Leave. The picture stays. While a child
  /// holds the terminal only the modes stay the child's.
  static void HandBack();
  /// True between Enter and Leave.
  static bool Entered();
  /// True from a HandOver to the next Enter: a child holds the terminal.
  static bool HandedOver();
  /// The original modes back at once, written nothing (what a child that
  /// had to be ended left behind).
  static void RestoreModes();
  /// The terminal's foreground process group.
  static pid_t ForegroundGroup();
  /// Makes `group` the terminal's foreground process group, also from
  /// outside the foreground; false (errno set) when the terminal refuses.
  static bool SetForegroundGroup(pid_t group);
  /// SetForegroundGroup for a child's process group; a refusal other than
  /// for a group that has gone means the terminal has gone and ends the
  /// process with the error's number.
  static void GiveForeground(pid_t group);
  /// Makes the program's own process group the foreground again (a child
  /// may have left its own there); false (errno set) when it cannot.
  static bool TakeForeground();
  /// Writes all of `bytes` to the terminal; false (errno set) when it has
  /// gone. The console's output.
  static bool Send(std::string_view bytes);

  /// Waits on the terminal and on the signal reports; a poll that fails
  /// (other than by a signal) counts as the terminal gone.
  TReady Wait(int timeoutMs) override;
  /// Keys typed ahead under cooked modes come as typed: an LF that their
  /// CR-to-LF mapping made of an Enter is a CR again.
  bool Read(std::string& bytes) override;
  /// The picture's output (console text goes through Send).
  bool Write(std::string_view bytes) override;
  unsigned TakeSignals() override;

 private:
  int Descriptor;
};
