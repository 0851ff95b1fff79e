/*
 * A dialog of fixed size whose Close stops at validation.
 */
#include "ui/games_window.h"

#include "views/commands.h"

TGamesWindow::TGamesWindow() : TDialog(TRect(0, 0, 80, 23), "GAMES") {}

void TGamesWindow::Close() {
  Valid(cmClose);
}
