// A small program of the terminal layer for the terminal tests: draws a
// picture (again after a resize), shows every event it gets, runs itself as
// a child on 'c', asks on the bottom row on 'e' and ends on 'q'.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/children/child_program.h"
#include "runtime/ends/ends.h"
#include "runtime/files/device_errors.h"
#include "terminal/key_codes.h"
#include "terminal/row_prompt.h"
#include "terminal/terminal_platform.h"

namespace {

TPlatform* Platform = nullptr;

void Text(TScreenBuffer& screen, int x, int y, const std::string& text, std::uint8_t attr) {
  for (char c : text) screen.Put(x++, y, TCell{static_cast<std::uint8_t>(c), attr});
}

void Line(TPlatform& platform, int y, const std::string& text) {
  std::string padded = text + std::string(40 - text.size(), ' ');
  Text(platform.Screen(), 0, y, padded, 0x07);
  platform.Flush();
}

// The child reports the modes it was given on its terminal.
int Child() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  std::printf("CHILD ICANON=%d ECHO=%d\r\n", (modes.c_lflag & ICANON) != 0,
              (modes.c_lflag & ECHO) != 0);
  std::fflush(stdout);
  // Stays until a line is typed, so the test sees the modes the child runs
  // with before the launcher takes the terminal back.
  char line[16];
  return std::fgets(line, sizeof line, stdin) == nullptr;
}

// The critical-error handler: the row prompt with a plain question.
bool Ask(int) {
  int width = Platform->Screen().Width();
  std::vector<TCell> row(width, TCell{' ', 0x1F});
  for (int x = 0; x < 3; ++x) row[x].Char = static_cast<std::uint8_t>("ASK"[x]);
  return AskOnBottomRow(*Platform, row.data(), width);
}

void Show(TPlatform& platform, const TEvent& event) {
  char text[64];
  if (event.What == evKeyDown) {
    std::snprintf(text, sizeof text, "KEY %04X", event.KeyCode);
    Line(platform, 4, text);
  } else {
    std::snprintf(text, sizeof text, "MOUSE %X %X %d %d %d", event.What, event.Buttons,
                  event.Where.X, event.Where.Y, event.Double);
    Line(platform, 5, text);
  }
}

// The picture, drawn on a blank screen of any size; "END" at the end of
// the row above the bottom one is the last text a whole picture sends.
void Draw(TScreenBuffer& screen) {
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) screen.Put(x, y, TCell{' ', 0x07});
  Text(screen, 0, 0, "PROBE", 0x1F);
  Text(screen, 0, 1, "\xB3\xB0\xFE\xCD", 0x4E);
  Text(screen, 0, 2, "READY", 0x70);
  Text(screen, screen.Width() - 3, screen.Height() - 2, "END", 0x70);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "child") return Child();
  TTerminalPlatform platform;
  Platform = &platform;
  SetCriticalErrorHandler(Ask);
  TScreenBuffer& screen = platform.Screen();
  // A resize draws the picture again, as the views lay themselves out.
  platform.SetResizeHandler([&] { Draw(screen); });
  Draw(screen);
  platform.Flush();
  for (;;) {
    TEvent event;
    if (platform.GetMouseEvent(event)) {
      if (event.What != evMouseAuto) Show(platform, event);
    } else if (platform.GetKeyEvent(event)) {
      char key = static_cast<char>(CharCode(event.KeyCode));
      if (key == 'q') Terminate(0);
      if (key == 'c') {
        RunProgram(argv[0], "child");
        Line(platform, 3, "BACK");
      } else if (key == 'e') {
        Line(platform, 6, RetryAfterDeviceError(EIO) ? "RETRY 1" : "RETRY 0");
      } else {
        Show(platform, event);
      }
    } else {
      platform.WaitForInput();
    }
  }
}
