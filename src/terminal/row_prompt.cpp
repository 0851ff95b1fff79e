#include "terminal/row_prompt.h"

#include <algorithm>
#include <vector>

#include "terminal/key_codes.h"

namespace {

// The bottom row as it stands, then `row` shown on it.
std::vector<TCell> ShowOnBottomRow(TPlatform& platform, const TCell* row, int width) {
  TScreenBuffer& screen = platform.Screen();
  int y = screen.Height() - 1;
  std::vector<TCell> saved;
  saved.reserve(screen.Width());
  for (int x = 0; x < screen.Width(); ++x) saved.push_back(screen.At(x, y));
  for (int x = 0; x < std::min(width, screen.Width()); ++x) screen.Put(x, y, row[x]);
  platform.Flush();
  return saved;
}

}  // namespace

bool AskOnBottomRow(TPlatform& platform, const TCell* row, int width) {
  TScreenBuffer& screen = platform.Screen();
  std::vector<TCell> saved = ShowOnBottomRow(platform, row, width);
  int shownWidth = screen.Width();
  int shownHeight = screen.Height();
  std::uint16_t key = 0;
  while (key != kbEnter && key != kbEsc) {
    TEvent event;
    if (platform.GetKeyEvent(event)) {
      key = event.KeyCode;
      continue;
    }
    platform.WaitForInput();
    // After a resize the views have laid themselves out for the new size and
    // drawn it: the prompt goes on the new bottom row, over what they drew.
    if (screen.Width() != shownWidth || screen.Height() != shownHeight) {
      saved = ShowOnBottomRow(platform, row, width);
      shownWidth = screen.Width();
      shownHeight = screen.Height();
    }
  }
  int y = screen.Height() - 1;
  for (int x = 0; x < screen.Width(); ++x) screen.Put(x, y, saved[x]);
  platform.Flush();
  return key == kbEnter;
}
