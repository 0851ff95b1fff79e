#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "utf8_mender.h"

struct VTerm;
struct VTermScreen;

/// One screen cell as the terminal shows it. Colours are PC colour numbers
/// (0 black, 1 blue, ... 15 white), from a palette entry or from the exact
/// VGA RGB value of the colour; the terminal's default colours read as 7
/// (foreground) and 0 (background).
struct TPtyCell {
  char32_t Char = U' ';
  int Fg = 7;
  int Bg = 0;
  /// 0xRRGGBB of a colour that came as 24-bit RGB, else -1.
  int FgRgb = -1;
  int BgRgb = -1;
  bool Bold = false;
  /// Both colours are the terminal's defaults (SGR 0), not set explicitly.
  bool DefaultColours = true;
};

/// What the emulator reports of its own state as it changes.
struct TPtyTermProps {
  bool CursorVisible = true;
  int Mouse = 0;
};

/// How to start the program under test.
struct TPtyOptions {
  std::vector<std::string> Argv;  ///< Argv[0] is the program's path (no PATH search).
  std::string WorkDir;            ///< Empty: the test's current directory.
  std::vector<std::string>
      Env;  ///< "NAME=value" added to (or replacing in) the inherited environment.
  int Cols = 80;
  int Rows = 25;
  int TimeoutMs = 10000;  ///< Default bound of every wait.
  /// The terminal is an 8-bit ISO-8859-1 one, not UTF-8: every byte written
  /// is one character (0xE9 is é), 0x80-0x9F are C1 controls.
  bool Latin1 = false;
};

/// Runs a program in a pseudo-terminal and keeps an emulated screen of what
/// it writes (libvterm). Waits poll the pty until a condition holds, the
/// program has ended, or the timeout has passed; they never sleep blindly.
class TPtyHarness {
 public:
  explicit TPtyHarness(const TPtyOptions& options);
  /// Starts argv in the test's directory and environment, 80x25.
  explicit TPtyHarness(std::vector<std::string> argv);
  ~TPtyHarness();
  TPtyHarness(const TPtyHarness&) = delete;
  TPtyHarness& operator=(const TPtyHarness&) = delete;

  /// Types bytes into the terminal (keys, escape sequences).
  void Send(std::string_view bytes);
  /// An SGR mouse report for a 0-based cell: button 0 left, 1 middle, 2 right.
  static std::string MousePress(int x, int y, int button = 0);
  static std::string MouseRelease(int x, int y, int button = 0);
  static std::string MouseDrag(int x, int y, int button = 0);

  /// Reads output until `condition` holds; false on timeout (or when the
  /// program ended and the condition still does not hold).
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = -1);
  /// Waits until `text` appears on row `y` (or anywhere when y < 0).
  bool WaitForText(std::string_view text, int y = -1, int timeoutMs = -1);
  /// Waits until the program has ended; false on timeout.
  bool WaitForExit(int timeoutMs = -1);
  bool Exited() const { return HasExited; }
  /// The program's process id.
  pid_t Pid() const { return Child; }
  /// Exit status, or 128 + signal number when a signal ended the program.
  int ExitStatus() const { return Status; }

  TPtyCell Cell(int x, int y) const;
  /// Row text as UTF-8, trailing blanks kept (one glyph per cell).
  std::string RowText(int y) const;
  /// The whole screen, rows joined with '\n' (for failure messages).
  std::string ScreenText() const;
  int CursorX() const;
  int CursorY() const;
  /// The text cursor as the emulator shows it.
  bool CursorVisible() const { return Props.CursorVisible; }
  /// The mouse tracking the emulator does: 0 none, 1 presses and releases,
  /// 2 also motion with a button held, 3 all motion.
  int MouseMode() const { return Props.Mouse; }
  /// The pen has the default colours and no attribute (SGR 0).
  bool DefaultPen() const;

  /// What the emulator would send now, in its modes: for Up (ESC O A with
  /// application cursor keys), the keypad's 1 (ESC O q with the
  /// application keypad), a left press in the top left cell (in the mouse
  /// encoding) and focus coming in (nothing without focus reports).
  std::string SendsForUp();
  std::string SendsForKeypad1();
  std::string SendsForMousePress();
  std::string SendsForFocusIn();
  /// The glyph `bytes` show when written now (one character, or SO and one:
  /// the character sets as they stand). Probed in the top left cell with
  /// SI after it; the cell, the cursor and the pen are put back. Only while
  /// the program writes nothing.
  char32_t GlyphOf(std::string_view bytes);
  /// State of a DEC private mode (?1000, ?1002, ?1006, ?1036, ?25, ...) as
  /// last set by the program (CSI ? Pm h / l, and restored by CSI ? Pm r to
  /// what CSI ? Pm s saved); modes never touched read as their defaults (25
  /// and 7 on, all others off).
  bool PrivateMode(int mode) const;
  /// True while any of the mouse tracking modes 1000, 1002, 1006 is on.
  bool MouseTracking() const;
  /// Everything the program wrote so far.
  const std::string& Output() const { return Received; }
  /// The pty's current modes (valid also after the program ended).
  termios Modes() const;
  /// The pty's modes before the program started.
  termios StartModes() const { return Initial; }

  /// Changes the terminal's size; the program gets SIGWINCH.
  void Resize(int cols, int rows);
  void Signal(int signalNumber);
  /// Closes the terminal's master side: the program's terminal vanishes.
  void Hangup();
  /// Stops the program's output as an XOFF would (tcflow TCOOFF).
  void StopOutput();
  /// A terminal that reads nothing, as over a stalled link: from now on the
  /// waits read none of the program's output, and the pty is filled with
  /// bytes of the harness's own, so that the program's next write finds no
  /// room.
  void StallOutput();
  /// The terminal reads again after StallOutput (the filler first), all
  /// there is, or with `bytesPerRead` at most `bytesPerRead` bytes at a
  /// time every 20 ms or so, as over a slow link.
  void ResumeOutput(std::size_t bytesPerRead = 0) {
    Reading = true;
    ReadLimit = bytesPerRead;
  }

 private:
  void Start(const TPtyOptions& options);
  bool Pump(int waitMs);
  void Reap(bool block);
  std::string Answer();

  int DefaultTimeoutMs;
  bool Latin1;
  int Master = -1;
  int Slave = -1;
  pid_t Child = -1;
  bool HasExited = false;
  bool Reading = true;
  std::size_t ReadLimit = 0;
  int Status = -1;
  std::string Received;
  TUtf8Mender Mender;
  VTerm* Vt = nullptr;
  VTermScreen* VtScreen = nullptr;
  TPtyTermProps Props;
  termios Initial{};
};

/// How a program ended that was started in a session of its own, with no
/// controlling terminal: its exit status (-1 if a signal ended it) and what
/// it wrote on standard error. Standard input and output are /dev/null.
struct TNoTerminalRun {
  int ExitStatus = -1;
  std::string Errors;
};
TNoTerminalRun RunWithoutTerminal(const std::string& path);
