/*
 * Checks that a screen changed in size looks like one started at that size. TLauncherScreen sets
 * up the application over a scripted platform, Resize changes the buffer and then tells the
 * application, and Picture turns the cells into text for comparing. The window keeps its 80 x 23
 * bounds throughout; what does not fit the screen is cut off.
 */
#include <memory>

#include "view_fixture.h"

namespace {

// The launcher's screen on a scripted platform of a given start size: the
// application, and the games window with a list of titles on the desktop.
struct TLauncherScreen {
  TLauncherScreen(int width, int height) : Platform(width, height) {
    for (const char* title : {"Alpha", "Beta", "Gamma"}) Titles.Insert(title);
    App.Init();
    auto* window = new TDialog({0, 0, 80, 23}, "GAMES");
    auto* bar = new TScrollBar({1, 1, 79, 22});
    window->Insert(bar);
    auto* list = new TListBox({1, 1, 79, 22}, 2, bar);
    list->NewList(&Titles);
    window->Insert(list);
    Desktop->Insert(window);
  }
  void Resize(int width, int height) {
    // The buffer goes first, so that the application finds the new size when it is told.
    Platform.Screen().Resize(width, height);
    App.ScreenResized();
  }
  std::string Picture() {
    std::string picture;
    const TScreenBuffer& screen = Platform.Screen();
    for (int y = 0; y < screen.Height(); ++y)
      picture += RowText(screen, y) + " | " + RowAttrs(screen, y) + "\n";
    return picture;
  }

  // The order matters: App is built on Platform, and as the last member it is destroyed first,
  // while the titles its list shows still exist.
  TScriptedPlatform Platform;
  TStringCollection Titles;
  TTestApp App{Platform};
};

std::string PictureAt(int width, int height) {
  return TLauncherScreen(width, height).Picture();
}

TEST(Resize, GrowingOrShrinkingToASizeGivesThePictureOfAStartAtThatSize) {
  // The temporary screen is gone after this line, before the loop builds its own; Desktop is no
  // member, so the screens do not each hold one.
  std::string reference = PictureAt(80, 25);
  struct {
    int Width, Height;
  } starts[] = {{1, 1}, {10, 3}, {80, 1}, {1, 25}, {132, 50}};
  for (const auto& start : starts) {
    TLauncherScreen screen(start.Width, start.Height);
    screen.Resize(80, 25);
    EXPECT_EQ(screen.Picture(), reference) << start.Width << "x" << start.Height;
  }
}

TEST(Resize, BarsStayOnTheEdgesAndTheWindowKeepsItsPlace) {
  TLauncherScreen screen(80, 25);
  screen.Resize(100, 30);
  const TScreenBuffer& model = screen.Platform.Screen();
  EXPECT_EQ(RowAttrs(model, 0), "70*2 74*1 70*97");
  EXPECT_EQ(RowText(model, 29).substr(0, 28), " F10 Exit  Enter Start game ");
  EXPECT_EQ(RowAttrs(model, 29), "70*1 74*3 70*7 74*5 70*84");
  // The window's corners where they were; the desktop pattern around it.
  EXPECT_EQ(model.At(0, 1).Char, 0xC9);
  EXPECT_EQ(model.At(79, 23).Char, 0xBC);
  EXPECT_EQ(RowText(model, 5, 80), std::string(20, '\xB0'));
  // The shadow is set two columns to the right and covers columns 2 to 81: 2 + 80 + 18 = 100.
  EXPECT_EQ(RowAttrs(model, 24), "71*2 08*80 71*18");  // the window's shadow
  for (int y = 25; y < 29; ++y) EXPECT_EQ(RowAttrs(model, y), "71*100") << y;

  screen.Resize(40, 10);
  EXPECT_EQ(RowText(model, 0), "  Games" + std::string(33, ' '));
  EXPECT_EQ(RowText(model, 9), " F10 Exit  Enter Start game" + std::string(13, ' '));
  EXPECT_EQ(model.At(0, 1).Char, 0xC9);
  EXPECT_EQ(model.At(39, 8).Char, ' ');  // inside the list, cut at the right
  // The 10 rows less the menu bar and the status line.
  EXPECT_EQ(Desktop->Size.Y, 8);
}

}  // namespace
