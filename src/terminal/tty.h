#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "terminal/terminal_holder.h"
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

  /// The take-over: raw mode on, then every mode of TerminalModes::List
  /// (what a program may have left reset, origin mode with the next Write;
  /// autowrap, mouse tracking, bracketed paste, the cursor hidden). The
  /// cursor stays where it is. Meta-sends-escape is the user's and never
  /// touched. False (errno set) when the modes cannot be set: the terminal
  /// has gone.
  static bool Enter();
  /// The original modes back, the input modes of the list undone. The
  /// picture, the pen and the cursor stay as they are. False (errno set)
  /// when the modes cannot be set back: the terminal has gone.
  static bool Leave();
  /// For a child program: Leave, with the list's picture modes undone first,
  /// as a program started from the shell finds the terminal: the default
  /// colours (SGR 0), G0 and G1 ASCII with G0 shifted in, a visible cursor.
  /// Nothing on the screen moves.
  static bool HandOver();
  /// At an end: the list's picture modes undone, the cursor at column 1 of
  /// an empty line below the picture (the screen scrolled up by a line;
  /// console text written last has put it there already), then Leave. The
  /// picture stays. While a child holds the terminal only the modes stay the
  /// child's.
  /// `next` is the holder afterwards: Stopped at a stop, so that the
  /// continue takes the terminal again when the launcher held it
  /// (TerminalHolder::TakeBackFromStop).
  static void HandBack(THolder next = THolder::Nobody);
  /// True while the launcher holds the terminal.
  static bool Entered();
  /// True while a child holds the terminal.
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
  static bool InputModesBack();

  int Descriptor;
};
