/*
 * Claims one of the kernel's virtual consoles, runs a program on it and reads the resulting screen
 * back from the kernel's screen devices. The constructor looks for a console and hands it to
 * Claim, which opens the devices, saves the settings it will change and loads the font map that
 * ReadScreen needs to name glyphs. After Start, WaitUntil drives everything: each round refreshes
 * the cached screen, tests the condition and collects the child if it has ended. Cell, RowText and
 * ScreenText see only that cache. A failed setup leaves its reason in WhyNot rather than throwing.
 */
#include "virtual_console.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "program_start.h"
#include "utf8_append.h"

namespace {

constexpr int FirstConsole = 5, LastConsole = 12;
constexpr unsigned short ScreenWidth = 80, ScreenHeight = 25;
// The kernel's screen-memory devices: vcsa at minor 128 + N, vcsu at 64 + N.
constexpr unsigned VcsMajor = 7, VcsaMinor = 128, VcsuMinor = 64;
// ESC c (full reset): the console's modes, character sets and colours to
// their defaults, the screen cleared.
constexpr std::string_view FullReset = "\033c";

// Reads errno when called, so it has to follow the failed call before anything else can change
// errno.
std::string Reason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

TVirtualConsole::TVirtualConsole() {
  if (geteuid() != 0) {
    WhyNot = "virtual consoles need root (TIOCSTI into a console not our own, /dev/vcsaN)";
    return;
  }
  if (access("/dev/tty1", F_OK) != 0) {
    WhyNot = "this machine has no virtual console (no /dev/tty1)";
    return;
  }
  int master = open("/dev/tty0", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    WhyNot = Reason("cannot open /dev/tty0");
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Another round is worth it only if some console was skipped for its lock, since that lock may
  // be released; otherwise the search ends at once.
  for (;;) {
    bool lockedByOthers = false;
    for (int console = FirstConsole; console <= LastConsole && WhyNot.empty(); ++console) {
      std::string lockName = "/tmp/launcher-console-tty" + std::to_string(console) + ".lock";
      // The lock belongs to the descriptor, not to the file's existence, so the file can stay
      // behind. With O_NOFOLLOW a symbolic link of that name makes the open fail, and the console
      // is passed over.
      int lock = open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (lock < 0) continue;
      if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        lockedByOthers = true;
        close(lock);
        continue;
      }
      // Once locked, a console still open is someone else's (a getty, a
      // login): leave it. The visible one is never taken.
      vt_stat state{};
      // Bit N of v_state stands for an open console N: for console 5 the mask is 0x20, so a state
      // of 0x23 rules it out. This has to be asked before Claim, whose own open would set the bit.
      if (ioctl(master, VT_GETSTATE, &state) != 0) {
        WhyNot = Reason("cannot ask /dev/tty0 for the consoles in use");
      } else if (state.v_active != console && !(state.v_state & (1u << console))) {
        // Stored before Claim, so the destructor releases the lock even if Claim fails halfway.
        // Such a failure ends the search; no further console is tried.
        Lock = lock;
        Claim(console);
        close(master);
        return;
      }
      close(lock);
    }
    if (!WhyNot.empty()) break;
    if (!lockedByOthers) {
      WhyNot = "no free virtual console among tty5 to tty12";
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      WhyNot = "every free virtual console stayed taken by other tests";
      break;
    }
    // With no descriptors, poll is just a 50 ms pause between rounds.
    poll(nullptr, 0, 50);
  }
  close(master);
}

// Opens the console and its screen devices (making their nodes where no
// device manager has), and brings it to a cleared 80x25 screen; WhyNot says
// what failed.
void TVirtualConsole::Claim(int console) {
  std::string number = std::to_string(console);
  std::string tty = "/dev/tty" + number;
  Tty = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Tty < 0) {
    WhyNot = Reason("cannot open " + tty);
    return;
  }
  // Set only once the console is open: the destructor resets a console only if this is not
  // negative.
  Console = console;
  tcgetattr(Tty, &SavedModes);
  winsize size{};
  ioctl(Tty, TIOCGWINSZ, &size);
  SavedRows = size.ws_row;
  SavedCols = size.ws_col;
  // Opens a screen device, first making its node if absent; for console 5 the minors are 133
  // (vcsa) and 69 (vcsu). Nodes made here are remembered so that the destructor removes those and
  // no others.
  auto device = [&](const std::string& name, unsigned minor) {
    std::string path = "/dev/" + name + number;
    if (access(path.c_str(), F_OK) != 0) {
      if (mknod(path.c_str(), S_IFCHR | 0600, makedev(VcsMajor, minor + console)) != 0) return -1;
      MadeNodes.push_back(path);
    }
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
  };
  Attributes = device("vcsa", VcsaMinor);
  if (Attributes < 0) {
    WhyNot = Reason("cannot read /dev/vcsa" + number);
    return;
  }
  // Kernels before 5.0 have no vcsu: the font's map alone names glyphs.
  Unicode = device("vcsu", VcsuMinor);
  ReadFontMap();
  if (!WhyNot.empty()) return;

  if (size.ws_row != ScreenHeight || size.ws_col != ScreenWidth) {
    winsize wanted{};
    wanted.ws_row = ScreenHeight;
    wanted.ws_col = ScreenWidth;
    if (ioctl(Tty, TIOCSWINSZ, &wanted) != 0) {
      WhyNot = Reason("cannot make " + tty + " 80x25");
      return;
    }
  }
  if (write(Tty, FullReset.data(), FullReset.size()) < 0) {
    WhyNot = Reason("cannot write to " + tty);
    return;
  }
  // Drops input left unread on the console, so the program starts with only what the test types.
  tcflush(Tty, TCIFLUSH);
  ReadScreen();
}

// The order matters: the program is ended before the reset so that it cannot draw over it, and the
// lock goes last so that no other test claims a console still being restored.
TVirtualConsole::~TVirtualConsole() {
  if (Child > 0 && !HasExited) {
    kill(Child, SIGKILL);
    Reap(true);
  }
  if (Tty >= 0) close(Tty);
  // A console hangs up every descriptor of it when the session that had it
  // as its terminal ends: the reset goes through one opened afresh.
  std::string tty = "/dev/tty" + std::to_string(Console);
  int fresh = Console >= 0 ? open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (fresh >= 0) {
    if (write(fresh, FullReset.data(), FullReset.size()) < 0) std::perror("console reset");
    tcsetattr(fresh, TCSANOW, &SavedModes);
    if (SavedRows != ScreenHeight || SavedCols != ScreenWidth) {
      winsize size{};
      size.ws_row = SavedRows;
      size.ws_col = SavedCols;
      ioctl(fresh, TIOCSWINSZ, &size);
    }
    tcflush(fresh, TCIOFLUSH);
    close(fresh);
  }
  if (Attributes >= 0) close(Attributes);
  if (Unicode >= 0) close(Unicode);
  for (const std::string& node : MadeNodes) unlink(node.c_str());
  if (Lock >= 0) close(Lock);
}

// Check Unavailable() first: the exception covers only a console that was never opened, while
// Claim can also fail after opening it.
void TVirtualConsole::Start(const std::vector<std::string>& argv, const std::string& workDir,
                            const std::vector<std::string>& env) {
  if (Tty < 0) throw std::logic_error("TVirtualConsole: no console");
  std::string tty = "/dev/tty" + std::to_string(Console);
  int terminal = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) throw std::runtime_error("cannot open " + tty);
  Child = StartOnTerminal(argv, ProgramEnvironment("linux", env), workDir, terminal);
  close(terminal);
}

// TIOCSTI takes one byte per call, so after a refusal the bytes before it are already in the
// input.
bool TVirtualConsole::Type(std::string_view bytes) {
  for (char byte : bytes)
    if (ioctl(Tty, TIOCSTI, &byte) != 0) return false;
  return true;
}

void TVirtualConsole::ReadFontMap() {
  std::vector<unipair> pairs(65535);
  // The count goes in as the room available and comes back as the number of entries filled; 65535
  // is the most its unsigned short can hold.
  unimapdesc map{static_cast<unsigned short>(pairs.size()), pairs.data()};
  if (ioctl(Tty, GIO_UNIMAP, &map) != 0) {
    WhyNot = Reason("cannot read the console font's Unicode map");
    return;
  }
  for (int i = 0; i < map.entry_ct; ++i) {
    char32_t code = pairs[i].unicode;
    unsigned glyph = pairs[i].fontpos;
    if (glyph >= LowestOf.size()) {
      WhyNot =
          "the console's font has 512 glyphs: its attributes keep only eight foreground colours";
      return;
    }
    FontMap.emplace(code, glyph);
    if (LowestOf[glyph] == 0 || code < LowestOf[glyph]) LowestOf[glyph] = code;
  }
}

void TVirtualConsole::ReadScreen() {
  // Header: rows, columns, cursor column, cursor row; then (glyph,
  // attribute) pairs row by row.
  std::vector<unsigned char> raw(4 + 2 * 255 * 255);
  ssize_t n = pread(Attributes, raw.data(), raw.size(), 0);
  // A short read returns early and keeps the previous screen. At 80x25 a full one is 4 + 2 * 2000
  // = 4004 bytes.
  if (n < 4) return;
  int rows = raw[0], cols = raw[1];
  if (n < 4 + 2 * rows * cols) return;
  std::vector<char32_t> points(static_cast<std::size_t>(rows * cols));
  bool unicode = Unicode >= 0 && pread(Unicode, points.data(), points.size() * sizeof(char32_t),
                                       0) == static_cast<ssize_t>(points.size() * sizeof(char32_t));
  ScreenRows = rows;
  ScreenCols = cols;
  CursorCol = raw[2];
  CursorRow = raw[3];
  Cells.assign(points.size(), TConsoleCell{});
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    Cells[i].Glyph = raw[4 + 2 * i];
    Cells[i].Attr = raw[5 + 2 * i];
    char32_t sent = unicode ? points[i] : 0;
    unsigned glyph = Cells[i].Glyph;
    // If a program draws a line by sending 'q' in the G1 set, vcsu still says 'q'. The map has no
    // pair of 'q' with the line's glyph, so the glyph's lowest code point is taken instead.
    Cells[i].Char = FontMap.count({sent, glyph}) != 0 ? sent
                    : LowestOf[glyph] != 0            ? LowestOf[glyph]
                                                      : U'\uFFFD';
  }
}

void TVirtualConsole::Reap(bool block) {
  int status = 0;
  if (waitpid(Child, &status, block ? 0 : WNOHANG) != Child) return;
  HasExited = true;
  // A program killed by SIGKILL (9) reads as 137.
  Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool TVirtualConsole::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Sampled before the screen is read, so a program found to have ended gets one more read and
    // its last output still counts.
    bool ended = Child > 0 && HasExited;
    ReadScreen();
    if (condition()) return true;
    if (ended || std::chrono::steady_clock::now() >= deadline) return false;
    // The screen devices report a change as POLLPRI; the wait is bounded
    // all the same, as that report is coarse.
    pollfd change{Attributes, POLLPRI, 0};
    poll(&change, 1, 20);
    if (Child > 0 && !HasExited) Reap(false);
  }
}

bool TVirtualConsole::WaitForExit(int timeoutMs) {
  return WaitUntil([&] { return HasExited; }, timeoutMs);
}

// Outside the screen this gives a default cell, a blank with attribute 07.
TConsoleCell TVirtualConsole::Cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= ScreenCols || y >= ScreenRows) return {};
  return Cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(ScreenCols) +
               static_cast<std::size_t>(x)];
}

// One glyph per cell, as UTF-8.
std::string TVirtualConsole::RowText(int y) const {
  std::string text;
  for (int x = 0; x < ScreenCols; ++x) AppendUtf8(text, Cell(x, y).Char);
  return text;
}

std::string TVirtualConsole::ScreenText() const {
  std::string text;
  for (int y = 0; y < ScreenRows; ++y) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%2d ", y);
    text += prefix + RowText(y) + "\n   attributes";
    for (int x = 0; x < ScreenCols; ++x) {
      // Only a change of attribute starts a run: ten cells of 07 followed by 70 to the end print
      // as " 0:07 10:70".
      if (x > 0 && Cell(x, y).Attr == Cell(x - 1, y).Attr) continue;
      char run[16];
      std::snprintf(run, sizeof run, " %d:%02X", x, Cell(x, y).Attr);
      text += run;
    }
    text += "\n";
  }
  return text;
}
