#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// One cell of a virtual console as the kernel keeps it.
struct TConsoleCell {
  /// The character the cell's glyph shows, through the font's Unicode map:
  /// the one the program sent (/dev/vcsuN) where the map gives it this
  /// glyph, else the lowest code point the map gives it. (vcsu alone is not
  /// enough: it keeps a character as sent, before the G1 set's translation.)
  char32_t Char = U' ';
  /// The font position, from /dev/vcsaN.
  unsigned char Glyph = ' ';
  /// The attribute byte: foreground in the low nibble, background in the
  /// high one, in the PC's colour numbers.
  unsigned char Attr = 0x07;
};

/// A program on one of the machine's virtual consoles (tty5 to tty12), as
/// its controlling terminal in a session of its own. Keys are typed into
/// the console's input with TIOCSTI and its screen is read back from
/// /dev/vcsaN and /dev/vcsuN. The visible console is never used nor
/// switched. Consoles are claimed through lock files, so parallel tests take
/// different ones; the destructor ends the program and leaves the console as
/// it found it: modes reset, screen cleared, termios and size restored.
class TVirtualConsole {
 public:
  /// Claims a free console; see Unavailable().
  TVirtualConsole();
  ~TVirtualConsole();
  TVirtualConsole(const TVirtualConsole&) = delete;
  TVirtualConsole& operator=(const TVirtualConsole&) = delete;

  /// Why no console could be claimed (not root, no virtual consoles, none
  /// free, an open that failed, a 512-glyph font, which leaves only eight
  /// foreground colours); empty when one is held.
  const std::string& Unavailable() const { return WhyNot; }

  /// Starts argv (argv[0] a path) in `workDir` with TERM=linux and `env`
  /// added to the test's environment, on an 80x25 screen.
  void Start(const std::vector<std::string>& argv, const std::string& workDir,
             const std::vector<std::string>& env);
  /// Puts bytes into the console's input as if typed; false if refused.
  bool Type(std::string_view bytes);

  /// Reads the screen until `condition` holds; false on timeout, or when
  /// the program has ended and it still does not hold.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
  /// Waits until the program has ended; false on timeout.
  bool WaitForExit(int timeoutMs = 10000);
  /// Exit status, or 128 + signal number when a signal ended the program.
  int ExitStatus() const { return Status; }

  int Cols() const { return ScreenCols; }
  /// The console's cursor as last read (shown or not).
  int CursorX() const { return CursorCol; }
  int CursorY() const { return CursorRow; }
  /// The screen as last read.
  TConsoleCell Cell(int x, int y) const;
  /// Every row's text and its attributes as runs "x:attr" (for failure
  /// messages and dumps).
  std::string ScreenText() const;

 private:
  void Claim(int console);
  void ReadFontMap();
  void ReadScreen();
  void Reap(bool block);
  std::string RowText(int y) const;

  std::string WhyNot;
  int Console = -1;
  int Lock = -1;
  int Tty = -1;
  int Attributes = -1;
  int Unicode = -1;
  std::vector<std::string> MadeNodes;
  termios SavedModes{};
  unsigned short SavedRows = 0, SavedCols = 0;
  pid_t Child = -1;
  bool HasExited = false;
  int Status = -1;
  int ScreenRows = 0, ScreenCols = 0;
  int CursorCol = 0, CursorRow = 0;
  std::vector<TConsoleCell> Cells;
  /// The font's Unicode map as (code point, font position) pairs, and the
  /// lowest code point of each position (0 where it has none).
  std::set<std::pair<char32_t, unsigned>> FontMap;
  std::vector<char32_t> LowestOf = std::vector<char32_t>(256, 0);
};
