#include "terminal/row_prompt.h"

#include <vector>

#include "terminal/key_codes.h"
#include "terminal/key_wait.h"

bool AskOnBottomRow(TPlatform& platform, const TCell* row, int width) {
  TScreenBuffer& screen = platform.Screen();
  int y = screen.Height() - 1;
  std::vector<TCell> saved;
  saved.reserve(screen.Width());
  for (int x = 0; x < screen.Width(); ++x) saved.push_back(screen.At(x, y));
  for (int x = 0; x < width; ++x) screen.Put(x, y, row[x]);
  platform.Flush();
  std::uint16_t key;
  do {
    key = WaitForKey(platform);
  } while (key != kbEnter && key != kbEsc);
  for (int x = 0; x < screen.Width(); ++x) screen.Put(x, y, saved[x]);
  platform.Flush();
  return key == kbEnter;
}
