/*
 * Runs a program on a pseudo-terminal and feeds its output to a libvterm emulator, so that a test
 * can look at the screen, colours, cursor and modes. Output moves only while Pump runs, which Send
 * and the waiting methods call in a loop; the queries show what has arrived so far. The raw bytes
 * are kept as well, since private modes are worked out by scanning them. The harness holds the
 * slave end open beside the program, which lets it read the terminal modes and stall output. A
 * separate function runs a program with no terminal and collects its standard error.
 */
#include "pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "program_start.h"
#include "utf8_append.h"

namespace {

// ANSI colour index (SGR order) to PC colour number.
constexpr int AnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text mode palette, as 0xRRGGBB.
constexpr int VgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int Rgb(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_RGB(&colour)) return -1;
  return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

// The defaults are tested first because libvterm marks them by flags beside the colour's RGB or
// indexed type. An RGB value outside the VGA palette, or an index from 16 on, falls back to 7 or
// 0.
int PcColour(const VTermColor& colour, bool foreground) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour)) return 7;
  if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
  if (VTERM_COLOR_IS_RGB(&colour))
    for (int pc = 0; pc < 16; ++pc)
      if (VgaRgb[pc] == Rgb(colour)) return pc;
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return foreground ? 7 : 0;
  int index = colour.indexed.idx;
  // Index 12 gives AnsiToPc[4] + 8 = 9: the low three bits are reordered, the bright bit stays.
  if (index < 16) return AnsiToPc[index % 8] + (index & 8);
  return foreground ? 7 : 0;
}

int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* props = static_cast<TPtyTermProps*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) props->CursorVisible = value->boolean != 0;
  if (prop == VTERM_PROP_MOUSE) props->Mouse = value->number;
  return 1;
}

// Only the terminal's properties are followed; the screen is read on demand.
VTermScreenCallbacks ScreenCallbacksOf() {
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = SetTermProp;
  return callbacks;
}
// libvterm keeps the pointer, not a copy, so the table must outlive every emulator.
const VTermScreenCallbacks ScreenCallbacks = ScreenCallbacksOf();

// SGR parameters of a PC colour number.
std::string SgrOf(int pc, bool foreground) {
  // Looks AnsiToPc up backwards; the search ends because the table holds each of 0 to 7.
  // Foreground 9 finds 1 at index 4 and gives 30 + 60 + 4 = 94.
  int ansi = 0;
  while (AnsiToPc[ansi] != pc % 8) ++ansi;
  return std::to_string((foreground ? 30 : 40) + (pc >= 8 ? 60 : 0) + ansi);
}

// Takes zero-based cells, while the protocol counts from 1: button 0 at (0, 0) pressed is ESC [ <
// 0 ; 1 ; 1 M.
std::string SgrMouse(int x, int y, int button, char final) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(x + 1) + ";" +
         std::to_string(y + 1) + final;
}

}  // namespace

TPtyHarness::TPtyHarness(const TPtyOptions& options)
    : DefaultTimeoutMs(options.TimeoutMs), Latin1(options.Latin1) {
  Vt = vterm_new(options.Rows, options.Cols);
  vterm_set_utf8(Vt, 1);
  VtScreen = vterm_obtain_screen(Vt);
  // The callbacks go in before the reset, as the reset itself announces the first property values.
  // The program starts last, when the emulator is ready for its output.
  vterm_screen_set_callbacks(VtScreen, &ScreenCallbacks, &Props);
  vterm_screen_reset(VtScreen, 1);
  Start(options);
}

TPtyHarness::TPtyHarness(std::vector<std::string> argv)
    : TPtyHarness([&] {
        TPtyOptions options;
        options.Argv = std::move(argv);
        return options;
      }()) {}

TPtyHarness::~TPtyHarness() {
  // A reaped child's number may already belong to another process, so only an unreaped one is
  // killed. The blocking Reap then leaves no zombie.
  if (!HasExited && Child > 0) {
    kill(Child, SIGKILL);
    Reap(true);
  }
  if (Master >= 0) close(Master);
  if (Slave >= 0) close(Slave);
  vterm_free(Vt);
}

void TPtyHarness::Start(const TPtyOptions& options) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.Cols);
  size.ws_row = static_cast<unsigned short>(options.Rows);
  if (openpty(&Master, &Slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  // A program that inherited the master would keep the terminal alive after Hangup closes it here.
  fcntl(Master, F_SETFD, FD_CLOEXEC);
  fcntl(Slave, F_SETFD, FD_CLOEXEC);
  // Pump reads until nothing is left and Send drains output when the input queue is full; both
  // need calls that return instead of blocking.
  fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
  // Taken before the program starts, so these are the modes it found.
  tcgetattr(Slave, &Initial);

  Child = StartOnTerminal(options.Argv, ProgramEnvironment("xterm", options.Env), options.WorkDir,
                          Slave);
}

void TPtyHarness::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(Master, bytes.data(), bytes.size());
    if (n < 0) {
      // The program is not reading: drain its output meanwhile, and give up
      // once it has ended, as nothing will read the rest.
      if ((errno == EINTR || errno == EAGAIN) && Pump(10)) continue;
      return;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string TPtyHarness::MousePress(int x, int y, int button) {
  return SgrMouse(x, y, button, 'M');
}
std::string TPtyHarness::MouseRelease(int x, int y, int button) {
  return SgrMouse(x, y, button, 'm');
}
std::string TPtyHarness::MouseDrag(int x, int y, int button) {
  // The protocol marks motion by adding 32 to the button, so a drag with button 0 is sent as 32.
  return SgrMouse(x, y, button + 32, 'M');
}

// Reads what is available within waitMs into the emulator; false when
// nothing more can come (the program ended and its output is drained).
bool TPtyHarness::Pump(int waitMs) {
  pollfd p{Master, POLLIN, 0};
  // With the master closed or reading stalled, poll gets no descriptors and merely sleeps for
  // waitMs.
  int ready = poll(&p, Master >= 0 && Reading ? 1 : 0, waitMs);
  bool gotData = false;
  if (Master >= 0 && ready > 0 && (p.revents & POLLIN)) {
    char buffer[4096];
    // A ReadLimit makes a slow terminal: one read of at most that many bytes per call, then a
    // pause of 20 ms.
    std::size_t size = ReadLimit != 0 ? std::min(ReadLimit, sizeof buffer) : sizeof buffer;
    ssize_t n;
    while ((n = read(Master, buffer, size)) > 0) {
      Received.append(buffer, static_cast<size_t>(n));
      std::string_view bytes(buffer, static_cast<size_t>(n));
      // libvterm's own 8-bit mode shows bytes 0xA0-0xFF through US-ASCII:
      // a Latin-1 terminal is a UTF-8 one fed each byte as its code point.
      std::string latin1;
      if (Latin1) {
        for (unsigned char byte : bytes) AppendUtf8(latin1, byte);
        bytes = latin1;
      }
      std::string mended = Mender.Mend(bytes);
      vterm_input_write(Vt, mended.data(), mended.size());
      gotData = true;
      if (ReadLimit != 0) break;
    }
    if (ReadLimit != 0) poll(nullptr, 0, 20);
  }
  // The slave held open here keeps the master from reporting the program's end, so that is learnt
  // from waitpid.
  if (!HasExited) Reap(false);
  return gotData || !HasExited;
}

void TPtyHarness::Reap(bool block) {
  int status = 0;
  pid_t done = waitpid(Child, &status, block ? 0 : WNOHANG);
  // Without blocking, waitpid gives 0 while the child still runs, and nothing is recorded.
  if (done != Child) return;
  HasExited = true;
  // Death by a signal is told as a shell does: SIGKILL, 9, gives 137.
  Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The condition is tried before the deadline, so even a time-out of 0 tests it once. A negative
// time-out means the default.
bool TPtyHarness::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(timeoutMs < 0 ? DefaultTimeoutMs : timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The last pump may itself have made the condition true, for instance by setting HasExited, so
    // it is asked again before giving up.
    if (!Pump(20) && !condition()) return false;
  }
}

// A negative y searches the whole screen, whose rows are joined by line feeds, so text wrapped
// onto a second row is not found.
bool TPtyHarness::WaitForText(std::string_view text, int y, int timeoutMs) {
  return WaitUntil(
      [&] {
        if (y >= 0) return RowText(y).find(text) != std::string::npos;
        return ScreenText().find(text) != std::string::npos;
      },
      timeoutMs);
}

bool TPtyHarness::WaitForExit(int timeoutMs) {
  bool ended = WaitUntil([&] { return HasExited; }, timeoutMs);
  // Output may still be queued when the end is noticed; it is read here so that later checks see
  // the final screen.
  while (ended && Pump(0)) {}
  return ended;
}

TPtyCell TPtyHarness::Cell(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(VtScreen, VTermPos{y, x}, &cell);
  TPtyCell result;
  // An empty cell holds 0 and is given as a space, so RowText keeps a row's full width, trailing
  // blanks included.
  result.Char = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.Fg = PcColour(cell.fg, true);
  result.Bg = PcColour(cell.bg, false);
  result.FgRgb = Rgb(cell.fg);
  result.BgRgb = Rgb(cell.bg);
  result.Bold = cell.attrs.bold != 0;
  result.DefaultColours =
      VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  return result;
}

std::string TPtyHarness::RowText(int y) const {
  int rows = 0, cols = 0;
  vterm_get_size(Vt, &rows, &cols);
  std::string text;
  for (int x = 0; x < cols; ++x) AppendUtf8(text, Cell(x, y).Char);
  return text;
}

std::string TPtyHarness::ScreenText() const {
  int rows = 0, cols = 0;
  vterm_get_size(Vt, &rows, &cols);
  std::string text;
  for (int y = 0; y < rows; ++y) text += RowText(y) + "\n";
  return text;
}

int TPtyHarness::CursorX() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
  return pos.col;
}

int TPtyHarness::CursorY() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
  return pos.row;
}

// Tells whether text written next would have plain attributes and default colours. Colours set
// explicitly to look like the defaults do not count.
bool TPtyHarness::DefaultPen() const {
  VTermState* state = vterm_obtain_state(Vt);
  VTermValue value{};
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK,
                         VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
    vterm_state_get_penattr(state, attr, &value);
    // Booleans and the underline's number share the value's first bytes.
    if (value.number != 0) return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

// The emulator's answers are never passed on to the program: each probe
// drops what came before it and returns what it caused.
std::string TPtyHarness::Answer() {
  std::string answer;
  char buffer[256];
  for (std::size_t n; (n = vterm_output_read(Vt, buffer, sizeof buffer)) > 0;)
    answer.append(buffer, n);
  return answer;
}

// The answer shows the cursor key mode the program has set: ESC [ A normally, ESC O A in
// application mode.
std::string TPtyHarness::SendsForUp() {
  Answer();
  vterm_keyboard_key(Vt, VTERM_KEY_UP, VTERM_MOD_NONE);
  return Answer();
}

std::string TPtyHarness::SendsForKeypad1() {
  Answer();
  vterm_keyboard_key(Vt, VTERM_KEY_KP_1, VTERM_MOD_NONE);
  return Answer();
}

std::string TPtyHarness::SendsForMousePress() {
  Answer();
  vterm_mouse_move(Vt, 0, 0, VTERM_MOD_NONE);
  vterm_mouse_button(Vt, 1, true, VTERM_MOD_NONE);
  std::string press = Answer();
  // The release puts the emulator's button state back, so a later probe sees a fresh press; its
  // own report is dropped.
  vterm_mouse_button(Vt, 1, false, VTERM_MOD_NONE);
  Answer();
  return press;
}

std::string TPtyHarness::SendsForFocusIn() {
  Answer();
  vterm_state_focus_in(vterm_obtain_state(Vt));
  return Answer();
}

// Draws the bytes in the top left cell, reads the cell and repaints it. All of this goes straight
// to the emulator and not into Received, so PrivateMode is unaffected.
char32_t TPtyHarness::GlyphOf(std::string_view bytes) {
  TPtyCell kept = Cell(0, 0);
  // ESC 7 saves cursor and pen, and the final 0x0F shifts back to G0 in case the bytes shifted
  // out. The literal is split because the hex escape would otherwise swallow the 7.
  std::string probe =
      "\x1b"
      "7\x1b[1;1H" +
      std::string(bytes) + "\x0f";
  vterm_input_write(Vt, probe.data(), probe.size());
  char32_t glyph = Cell(0, 0).Char;
  std::string restore = "\x1b[1;1H\x1b[0";
  // A kept cell of 7 on 1 is repainted with ESC [ 0 ; 37 ; 44 m.
  if (!kept.DefaultColours) restore += ";" + SgrOf(kept.Fg, true) + ";" + SgrOf(kept.Bg, false);
  restore += "m";
  AppendUtf8(restore, kept.Char);
  restore +=
      "\x1b"
      "8";
  vterm_input_write(Vt, restore.data(), restore.size());
  return glyph;
}

// Scans everything written for CSI ? Pm h / l.
bool TPtyHarness::PrivateMode(int mode) const {
  // A terminal starts with the cursor visible (25) and autowrap (7) on, other modes off.
  bool on = mode == 25 || mode == 7;
  bool saved = on;
  const std::string& out = Received;
  for (size_t i = out.find("\x1b[?"); i != std::string::npos; i = out.find("\x1b[?", i + 1)) {
    size_t end = i + 3;
    while (end < out.size() &&
           (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';'))
      ++end;
    // A sequence cut off at the end of the output, or with another final byte, changes nothing.
    if (end >= out.size() || std::string_view("hlsr").find(out[end]) == std::string_view::npos)
      continue;
    std::string params = out.substr(i + 3, end - i - 3);
    size_t start = 0;
    while (start <= params.size()) {
      size_t stop = params.find(';', start);
      if (stop == std::string::npos) stop = params.size();
      // One sequence may name several modes: ESC [ ? 1000 ; 1006 h turns both on. Empty parameters
      // are passed over.
      if (stop > start && std::atoi(params.substr(start, stop - start).c_str()) == mode) {
        switch (out[end]) {
          case 'h': on = true; break;
          case 'l': on = false; break;
          // Save and restore hold one value per mode, so l, s, h, r in that order ends with the
          // mode off.
          case 's': saved = on; break;
          case 'r': on = saved; break;
        }
      }
      start = stop + 1;
    }
  }
  return on;
}

bool TPtyHarness::MouseTracking() const {
  return PrivateMode(1000) || PrivateMode(1002) || PrivateMode(1006);
}

// Asks the harness's own slave, so it still works after the program has ended. After Hangup the
// call fails and the zeroed modes come back.
termios TPtyHarness::Modes() const {
  termios modes{};
  tcgetattr(Slave, &modes);
  return modes;
}

void TPtyHarness::Resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  // The emulator changes first, so it is ready for the redraw that follows the kernel's SIGWINCH.
  vterm_set_size(Vt, rows, cols);
  ioctl(Master, TIOCSWINSZ, &size);
}

void TPtyHarness::Signal(int signalNumber) {
  if (!HasExited) kill(Child, signalNumber);
}

void TPtyHarness::StopOutput() {
  // Suspends output as Ctrl-S would, so the program's writes wait.
  if (Slave >= 0) tcflow(Slave, TCOOFF);
}

void TPtyHarness::StallOutput() {
  Reading = false;
  if (Slave < 0) return;
  int flags = fcntl(Slave, F_GETFL);
  // Filling must stop at a full buffer instead of blocking. The flag belongs to the open file
  // description, shared with descriptors duplicated from this one, so it is put back afterwards.
  fcntl(Slave, F_SETFL, flags | O_NONBLOCK);
  // The kernel moves bytes on between its buffers a moment after a write:
  // full is when a round after a pause takes nothing more.
  char filler[256];
  std::memset(filler, ' ', sizeof filler);
  for (bool took = true; took; poll(nullptr, 0, 20)) {
    took = false;
    while (write(Slave, filler, sizeof filler) > 0) took = true;
  }
  fcntl(Slave, F_SETFL, flags);
}

void TPtyHarness::Hangup() {
  // Closing the master hangs up the terminal. The -1 values keep Pump and the destructor from
  // using the closed descriptors.
  if (Master >= 0) close(Master);
  Master = -1;
  if (Slave >= 0) close(Slave);
  Slave = -1;
}

TNoTerminalRun RunWithoutTerminal(const std::string& path) {
  int error[2];
  if (pipe(error) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(error[1], STDERR_FILENO);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and buffered output copied from the test process.
    _exit(127);
  }
  // While this write end stayed open, the read loop below would never see the end of the pipe.
  close(error[1]);
  TNoTerminalRun run;
  char buffer[256];
  for (ssize_t n; (n = read(error[0], buffer, sizeof buffer)) > 0;)
    run.Errors.append(buffer, static_cast<size_t>(n));
  close(error[0]);
  int status = 0;
  // Waiting comes after reading, so a child with much to report cannot block on a full pipe. After
  // death by a signal, ExitStatus keeps its initial value.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.ExitStatus = WEXITSTATUS(status);
  return run;
}
