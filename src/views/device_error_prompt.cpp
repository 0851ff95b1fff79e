/*
 * Asks on the bottom row whether to retry after a device error. The platform sits in a file-level
 * pointer because the handler receives only the error number.
 */
#include "views/device_error_prompt.h"

#include <string>

#include "runtime/files/device_errors.h"
#include "terminal/row_prompt.h"
#include "views/draw_buffer.h"

namespace {

// The status line's normal and shortcut colours.
constexpr std::uint16_t PromptAttrs = 0x7470;

TPlatform* PromptPlatform = nullptr;

bool AskToRetry(int errorNumber) {
  std::string digits = std::to_string(errorNumber);
  // Pads to three digits: 5 becomes 005, 1234 stays whole. The size test also keeps the unsigned 3
  // - size from wrapping.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  int width = PromptPlatform->Screen().Width();
  TDrawBuffer row(width);
  row.MoveChar(0, ' ', PromptAttrs & 0xFF, width);
  row.MoveCStr(0, " Device error " + digits + "   ~Enter~ Retry  ~Esc~ Cancel", PromptAttrs);
  return AskOnBottomRow(*PromptPlatform, row.Data(), row.Width());
}

}  // namespace

void InstallDeviceErrorPrompt(TPlatform* platform) {
  PromptPlatform = platform;
  SetCriticalErrorHandler(platform != nullptr ? AskToRetry : nullptr);
}
