#include "ui/browse_loop.h"

#include "catalogue/catalogue.h"
#include "launch/start_game.h"
#include "runtime/ends/console.h"
#include "ui/game_list_box.h"
#include "ui/games_window.h"
#include "views/program.h"
#include "views/scroll_bar.h"

namespace {

// The list's place inside the window: its whole interior.
const TRect ListBounds(1, 1, 79, 22);
constexpr int ListColumns = 2;
constexpr std::uint8_t EchoForeground = 6;  // brown
constexpr std::uint8_t EchoBackground = 0;  // black

}  // namespace

void BrowseGames(const std::function<void()>& runEventLoop) {
  LoadTitles();
  // Every list takes its focus from this bar, so all of them share one.
  auto* window = new TGamesWindow();
  auto* sharedScrollBar = new TScrollBar(ListBounds);
  window->Insert(sharedScrollBar);
  for (;;) {
    Console::SetTextColor(EchoForeground);
    Console::SetTextBackground(EchoBackground);
    auto* list = new TGameListBox(ListBounds, ListColumns, sharedScrollBar);
    list->NewList(GameTitles);
    window->Insert(list);
    Desktop->Insert(window);
    runEventLoop();
    StartGame();
  }
}
