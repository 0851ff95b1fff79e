#include "launcher_session.h"

namespace {

using TBrowse = TLauncherSession;

// Window colours of the gray dialog and the bar and status line colours.
constexpr int BarNormal = 0x70, BarShortcut = 0x74;
constexpr int FrameActive = 0x7F, FrameIcons = 0x7A;
constexpr int ListNormal = 0x30, ListFocused = 0x2F, ListSelected = 0x3E, ListDivider = 0x31;

TEST_F(TBrowse, FirstScreenCellsAndColours) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 00"; })) << Pty->ScreenText();

  // Menu bar: " Games " from column 1, G in the shortcut colour.
  EXPECT_EQ(Text(0, 0, 8), "  Games ");
  EXPECT_EQ(Attr(0, 0), BarNormal);
  EXPECT_EQ(Attr(2, 0), BarShortcut);
  EXPECT_EQ(Attr(3, 0), BarNormal);
  EXPECT_EQ(Attr(79, 0), BarNormal);

  // Frame: double lines, the close icon in cells 2-4, the title in 37-41.
  EXPECT_EQ(Text(0, 1, 6), "╔═[■]═");
  EXPECT_EQ(Text(35, 1, 9), "═ GAMES ═");
  EXPECT_EQ(Text(79, 1, 1), "╗");
  EXPECT_EQ(Attr(0, 1), FrameActive);
  EXPECT_EQ(Attr(2, 1), FrameActive);
  EXPECT_EQ(Attr(3, 1), FrameIcons);
  EXPECT_EQ(Attr(4, 1), FrameActive);
  for (int x = 36; x <= 42; ++x) EXPECT_EQ(Attr(x, 1), FrameActive) << x;
  EXPECT_EQ(Text(0, 23, 2), "╚═");

  // Entries 0-20 down the left column, 21-29 at the top of the right one.
  EXPECT_EQ(Text(0, 2, 50), "║ Title 00                              │ Title 21");
  EXPECT_EQ(Text(0, 22, 11), "║ Title 20 ");
  EXPECT_EQ(Text(41, 10, 10), " Title 29 ");
  EXPECT_EQ(Text(41, 11, 38), std::string(38, ' '));
  for (int x = 1; x <= 39; ++x) EXPECT_EQ(Attr(x, 2), ListFocused) << x;
  for (int x : {1, 2, 39, 41, 42, 78}) EXPECT_EQ(Attr(x, 3), ListNormal) << x;
  ExpectCell(40, 2, U'\u2502', 1, 3);
  EXPECT_EQ(Attr(40, 22), ListDivider);

  // Status line: the two items packed from column 0, nothing after them.
  EXPECT_EQ(Pty->RowText(24), " F10 Exit  Enter Start game" + std::string(53, ' '));
  struct {
    int X, Attr;
  } status[] = {{0, BarNormal},  {1, BarShortcut},  {3, BarShortcut},  {4, BarNormal},
                {10, BarNormal}, {11, BarShortcut}, {15, BarShortcut}, {16, BarNormal},
                {27, BarNormal}, {79, BarNormal}};
  for (auto [x, attr] : status) EXPECT_EQ(Attr(x, 24), attr) << x;
  EXPECT_FALSE(Pty->CursorVisible());
}

// The hidden cursor follows the focus to the first cell of the focused
// entry (column 1 or 41), for screen readers.
TEST_F(TBrowse, KeysAndMouseMoveTheFocusAndTheHiddenCursorWithIt) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(50);
  ASSERT_NO_FATAL_FAILURE(Browse());
  struct TCase {
    std::string Input;
    std::string Focused;
    std::string LeftTop;  // the entry at the top of the left column
    int CursorX, CursorY;
  } cases[] = {
      {std::string(KeyDown), "Title 01", "Title 00", 1, 3},
      {std::string(KeyRight), "Title 21", "Title 00", 41, 2},
      {std::string(KeyEnd), "Title 41", "Title 00", 41, 22},
      // Past the page: the page shifts by one column.
      {std::string(KeyEnd) + std::string(KeyDown), "Title 42", "Title 21", 41, 2},
      {std::string(KeyEnd) + std::string(KeyDown) + std::string(KeyEnd), "Title 49", "Title 21", 41,
       9},
      // A click in the right column: entry 21 + row.
      {TPtyHarness::MousePress(50, 5) + TPtyHarness::MouseRelease(50, 5), "Title 24", "Title 00",
       41, 5},
      // The focus follows a drag and stays where the button is released.
      {TPtyHarness::MousePress(5, 2) + TPtyHarness::MouseDrag(5, 6) +
           TPtyHarness::MouseDrag(45, 9) + TPtyHarness::MouseRelease(45, 9),
       "Title 28", "Title 00", 41, 9},
      // Letters, Space, Alt+X and Alt+1 change nothing.
      {std::string(KeyDown) + "aG \x1bx\x1b"
                              "1",
       "Title 01", "Title 00", 1, 3},
  };
  for (const TCase& c : cases) {
    Pty->Send(c.Input);
    EXPECT_TRUE(Pty->WaitUntil([&] {
      return FocusedText() == c.Focused && Text(2, 2, 8) == c.LeftTop &&
             Pty->CursorX() == c.CursorX && Pty->CursorY() == c.CursorY;
    })) << c.Focused
        << " cursor " << Pty->CursorX() << "," << Pty->CursorY() << "\n"
        << Pty->ScreenText();
    EXPECT_FALSE(Pty->CursorVisible());
    Pty->Send(KeyCtrlPgUp);
    ASSERT_TRUE(Pty->WaitUntil([&] {
      return FocusedText() == "Title 00" && Pty->CursorX() == 1 && Pty->CursorY() == 2;
    })) << Pty->ScreenText();
  }
  EXPECT_TRUE(Runs().empty());
}

TEST_F(TBrowse, EnterRunsEveryLineOfTheTitleAndComesBackOnTheFirstTitle) {
  WriteDefaultConfig();
  WriteCatalogue({{"ZETA", "Beta"},
                  {"ALPHA1", "Alpha"},
                  {"BETA1", "Beta"},
                  {"BETA2", "Beta "},
                  {"BETA3", "Beta"}});
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Beta"; })) << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(3)) << Pty->ScreenText();
  // Every line of the title, in file order; "Beta " is another title.
  EXPECT_EQ(Runs(), (std::vector<std::string>{RunOf("ZETA"), RunOf("BETA1"), RunOf("BETA3")}));
  EXPECT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Alpha"; })) << Pty->ScreenText();

  // The echo lines stand in brown on black where the list did not paint
  // over them: the first on the menu bar row, the others under the window.
  // A checkout deep enough makes the first one wrap past the row's 80 cells.
  std::string echo = (std::string(RECORDER_PATH) + "-x  /y G:ZETA       ").substr(0, 80);
  EXPECT_EQ(Pty->RowText(0).substr(0, echo.size()), echo) << Pty->ScreenText();
  EXPECT_EQ(Attr(0, 0), 0x06);
  EXPECT_EQ(Attr(static_cast<int>(echo.size()) - 1, 0), 0x06);

  // Enter at once starts the first title, not the one just played.
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(4)) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("ALPHA1"));
  ExitWithF10();
}

TEST_F(TBrowse, TheChildStartsOnThePictureTheKeysBeforeEnterLeft) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  // Down and Enter in one read: Title 01 is shown focused before the launch
  // (its echo) and not only in the model.
  Pty->Send(std::string(KeyDown) + std::string(KeyEnter));
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N01"));
  std::size_t echo = Pty->Output().find(RECORDER_PATH);
  ASSERT_NE(echo, std::string::npos);
  EXPECT_NE(Pty->Output().rfind("42m Title 01", echo), std::string::npos);
}

TEST_F(TBrowse, TabAfterALaunchShowsTheSelectedColourAndKeysStillMoveTheSharedFocus) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  // With a single list Tab and Shift+Tab change nothing.
  Pty->Send(std::string(KeyTab) + std::string(KeyShiftTab) + std::string(KeyDown));
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 00"; })) << Pty->ScreenText();

  Pty->Send(KeyTab);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Attr(2, 2) == ListSelected; })) << Pty->ScreenText();
  EXPECT_EQ(FocusedText(), "");
  Pty->Send(std::string(KeyDown) + std::string(KeyDown));
  EXPECT_TRUE(Pty->WaitUntil([&] {
    return Attr(2, 4) == ListSelected && Attr(2, 2) == ListNormal;
  })) << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(2)) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N02"));

  // A press on the visible list makes it the current view again.
  Pty->Send(KeyTab);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Attr(2, 2) == ListSelected; })) << Pty->ScreenText();
  Pty->Send(TPtyHarness::MousePress(5, 3) + TPtyHarness::MouseRelease(5, 3));
  EXPECT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
}

TEST_F(TBrowse, TheDraggedWindowStaysWhereItWasDroppedInLaterPasses) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(TPtyHarness::MousePress(20, 1) + TPtyHarness::MouseDrag(25, 3) +
            TPtyHarness::MouseDrag(25, 4) + TPtyHarness::MouseRelease(25, 4));
  auto moved = [&] {
    return Text(5, 4, 6) == "╔═[■]═" && Text(42, 4, 5) == "GAMES" && Text(6, 5, 9) == " Title 00";
  };
  ASSERT_TRUE(Pty->WaitUntil(moved)) << Pty->ScreenText();
  ExpectCell(0, 3, U'\u2591', 1, 7);  // the desktop shows where the window was

  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N00"));
  EXPECT_TRUE(Pty->WaitUntil([&] { return moved() && FocusedText() == "Title 00"; }))
      << Pty->ScreenText();
}

TEST_F(TBrowse, TheCloseIconCapturesTheFocusedTitleAndTheWindowStays) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 01"; })) << Pty->ScreenText();
  Pty->Send(TPtyHarness::MousePress(3, 1) + TPtyHarness::MouseRelease(3, 1));
  // The menu entry launches what the close icon captured; the list stays.
  Pty->Send(std::string(KeyAltG) + "G" + std::string(KeyDown));
  ASSERT_TRUE(Pty->WaitUntil([&] { return Runs().size() == 1 && FocusedText() == "Title 02"; }))
      << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N01"));
  EXPECT_EQ(Text(35, 1, 9), "═ GAMES ═");
}

TEST_F(TBrowse, AnEmptyCatalogueShowsNoEntryAndEnterRunsNothing) {
  WriteDefaultConfig();
  WriteFile("games.cat", "");
  ASSERT_NO_FATAL_FAILURE(Browse());
  EXPECT_EQ(Text(0, 2, 42), "║" + std::string(39, ' ') + "│ ");
  EXPECT_EQ(FocusedText(), "");
  // Enter ends the loop with nothing to capture; the next pass still runs.
  Pty->Send(std::string(KeyEnter) + std::string(KeyF10));
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 0);
  EXPECT_TRUE(Runs().empty());
}

TEST_F(TBrowse, ACatalogueRemovedAfterStartUpEndsTheNextLaunchWithError2) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  ASSERT_NO_FATAL_FAILURE(Browse());
  std::remove("games.cat");
  Pty->Send(KeyEnter);
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 2);
  EXPECT_NE(Pty->ScreenText().find("Runtime error 002 at "), std::string::npos)
      << Pty->ScreenText();
  EXPECT_TRUE(Pty->Modes().c_lflag & ICANON);
  EXPECT_FALSE(Pty->MouseTracking());
}

TEST_F(TBrowse, F10LeavesTheLastPictureAndGivesTheTerminalBack) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  ASSERT_NO_FATAL_FAILURE(Browse());
  // Down and F10 in one read: the picture left is the one after Down,
  // scrolled up by the empty line below it.
  Pty->Send(std::string(KeyDown) + std::string(KeyF10));
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 0);
  EXPECT_EQ(FocusedText(), "Title 01");
  EXPECT_EQ(Text(35, 0, 9), "═ GAMES ═");
  EXPECT_EQ(Pty->RowText(23).substr(0, 27), " F10 Exit  Enter Start game");
  termios modes = Pty->Modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_FALSE(Pty->MouseTracking());
  EXPECT_TRUE(Pty->CursorVisible());
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
