/*
 * Asks on the bottom screen row whether to retry after a device error. The prompt saves that row's
 * cells, draws over them, waits for an answer and restores them, flushing after each change.
 * Installing it keeps the platform in a file-wide pointer, since the registered handler receives
 * only the error number.
 */
#include "terminal/error_prompt.h"

#include <string>
#include <vector>

#include "runtime/device_errors.h"
#include "terminal/key_codes.h"
#include "terminal/key_wait.h"

namespace {

constexpr std::uint8_t NormalAttr = 0x70;
constexpr std::uint8_t ShortcutAttr = 0x74;

TPlatform* PromptPlatform = nullptr;

std::string Message(int errorNumber) {
  std::string digits = std::to_string(errorNumber);
  // Pads to at least three digits: 7 becomes 007, while 1234 stays whole.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return " Device error " + digits + "   ~Enter~ Retry  ~Esc~ Cancel";
}

// Draws text on row y from column 0; text between tildes in the shortcut colour.
void DrawRow(TScreenBuffer& screen, int y, const std::string& text) {
  bool shortcut = false;
  int x = 0;
  for (char c : text) {
    if (c == '~') {
      shortcut = !shortcut;
      continue;
    }
    screen.Put(x++, y, TCell{static_cast<std::uint8_t>(c), shortcut ? ShortcutAttr : NormalAttr});
  }
  // Blanks the remaining columns so the old row does not show beside the message.
  for (; x < screen.Width(); ++x) screen.Put(x, y, TCell{' ', NormalAttr});
}

bool Handler(int errorNumber) {
  return SystemErrorPrompt(*PromptPlatform, errorNumber);
}

}  // namespace

bool SystemErrorPrompt(TPlatform& platform, int errorNumber) {
  TScreenBuffer& screen = platform.Screen();
  int y = screen.Height() - 1;
  std::vector<TCell> saved;
  saved.reserve(screen.Width());
  for (int x = 0; x < screen.Width(); ++x) saved.push_back(screen.At(x, y));
  DrawRow(screen, y, Message(errorNumber));
  platform.Flush();
  std::uint16_t key;
  do {
    key = WaitForKey(platform);
  } while (key != kbEnter && key != kbEsc);
  for (int x = 0; x < screen.Width(); ++x) screen.Put(x, y, saved[x]);
  platform.Flush();
  return key == kbEnter;
}

void InstallSystemErrorPrompt(TPlatform* platform) {
  PromptPlatform = platform;
  // Handler dereferences the pointer, so it is registered only along with a platform.
  SetCriticalErrorHandler(platform != nullptr ? Handler : nullptr);
}
