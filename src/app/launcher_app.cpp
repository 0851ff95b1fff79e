#include "app/launcher_app.h"

#include "catalogue/catalogue.h"
#include "launch/start_game.h"
#include "runtime/ends/ends.h"
#include "terminal/key_codes.h"
#include "ui/browse_loop.h"
#include "views/commands.h"
#include "views/menu.h"

namespace {

// The menu entry's text: the version notice, all of it the shortcut. The
// build passes the project's major.minor version.
constexpr const char* VersionNotice = "~Game Launcher " LAUNCHER_VERSION "~";

}  // namespace

void TLauncherApp::InitMenuBar() {
  TRect bounds = GetExtent();
  bounds.B.Y = bounds.A.Y + 1;
  TMenu* games = NewMenu(NewItem(VersionNotice, "", kbEnter, cmStartGame, hcNoContext));
  MenuBar = new TMenuBar(bounds, NewMenu(NewSubMenu("~G~ames", hcNoContext, games)));
}

void TLauncherApp::InitStatusLine() {
  TRect bounds = GetExtent();
  bounds.A.Y = bounds.B.Y - 1;
  TStatusItem* items = NewStatusKey("~F10~ Exit", kbF10, cmExitLauncher,
                                    NewStatusKey("~Enter~ Start game", kbEnter, cmQuit));
  StatusLine = new TStatusLine(bounds, NewStatusDef(0, 0xFFFF, items));
}

void TLauncherApp::Idle() {
  if (GameTitles && GameTitles->TakeNewReading())
    Message(this, evBroadcast, cmListReadAgain, GameTitles);
}

void TLauncherApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.What == evCommand) {
    switch (event.Command) {
      case cmStartGame:
        // The child starts on the picture as the events so far left it.
        Platform.Flush();
        StartGame();
        ClearEvent(event);
        return;
      case cmExitLauncher:
        // The last picture stays: keys typed ahead may have changed it since
        // the last idle moment.
        Platform.Flush();
        Terminate(0);
      default: return;
    }
  }
  ClearEvent(event);
}

void TLauncherApp::Run() {
  BrowseGames([this] {
    TApplication::Run();
    Platform.Flush();
  });
}

void TLauncherApp::Done() {
  TApplication::Done();
}
