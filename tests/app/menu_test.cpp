#include <cstdio>

#include "launcher_session.h"

namespace {

class TMenuAndStatusLine : public TLauncherSession {
 protected:
  // A list column holds 21 entries, rows 2 to 22, so thirty titles fill the left column and part
  // of the right one.
  void SetUp() override {
    WriteDefaultConfig();
    WriteNumberedCatalogue(30);
  }
  // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  void OpenMenu() {
    Pty->Send(KeyAltG);
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuOpen(); })) << Pty->ScreenText();
  }
  /// Down and Enter: proves the launcher still runs and that nothing else
  /// was launched before, as the run of N01 is then the last.
  void ExpectOnlyDownAndEnterLaunchAfter(std::size_t runsBefore) {
    // The focus has to be on Title 00 beforehand, or Down would not lead to Title 01.
    Pty->Send(std::string(KeyDown) + std::string(KeyEnter));
    ASSERT_TRUE(WaitForRuns(runsBefore + 1)) << Pty->ScreenText();
    EXPECT_EQ(Runs().size(), runsBefore + 1);
    EXPECT_EQ(Runs().back(), RunOf("N01"));
  }
};

TEST_F(TMenuAndStatusLine, AltGOrAPressOnGamesOpensTheDropDownAndEscClosesIt) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (const std::string& open :
       {std::string(KeyAltG), TPtyHarness::MousePress(4, 0) + TPtyHarness::MouseRelease(4, 0)}) {
    Pty->Send(open);
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuOpen(); })) << Pty->ScreenText();
    // A framed box under the bar: the notice + 6 wide, all of it the shortcut.
    EXPECT_EQ(Text(0, 1, 23), "┌─────────────────────┐");
    EXPECT_EQ(Text(0, 3, 23), "└─────────────────────┘");
    // The open menu is green: 0x24 is a red shortcut on it, 0x20 its black text. The G of Games in
    // the bar takes the same colour until the menu closes, then returns to 0x74.
    EXPECT_EQ(Attr(3, 2), 0x24);
    EXPECT_EQ(Attr(19, 2), 0x24);
    EXPECT_EQ(Attr(2, 0), 0x24);
    EXPECT_EQ(Attr(3, 0), 0x20);
    Pty->Send(KeyEsc);
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuClosed() && Text(35, 1, 9) == "═ GAMES ═"; }))
        << Pty->ScreenText();
    EXPECT_EQ(Attr(2, 0), 0x74);
  }
  ExpectOnlyDownAndEnterLaunchAfter(0);
}

// The hidden cursor moves to the drop-down's entry while it is open and back
// to the focused title when it closes.
TEST_F(TMenuAndStatusLine, TheHiddenCursorSitsOnTheDropDownEntryWhileItIsOpen) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  auto cursorAt = [&](int x, int y) {
    return Pty->WaitUntil([&] { return Pty->CursorX() == x && Pty->CursorY() == y; });
  };
  Pty->Send(KeyDown);
  ASSERT_TRUE(cursorAt(1, 3)) << Pty->CursorX() << "," << Pty->CursorY();
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  EXPECT_TRUE(cursorAt(1, 2)) << Pty->CursorX() << "," << Pty->CursorY();
  EXPECT_FALSE(Pty->CursorVisible());
  Pty->Send(KeyEsc);
  ASSERT_TRUE(Pty->WaitUntil([&] { return MenuClosed(); })) << Pty->ScreenText();
  EXPECT_TRUE(cursorAt(1, 3)) << Pty->CursorX() << "," << Pty->CursorY();
}

TEST_F(TMenuAndStatusLine, TheEntryBeforeAnyCaptureLaunchesTheEmptyTitle) {
  struct TCase {
    std::vector<std::pair<std::string, std::string>> Catalogue;
    std::string Choose;
    std::vector<std::string> Runs;  // after choosing, then Down and Enter
  } cases[] = {
      // Every line has a title: nothing runs.
      {{{"N00", "Title 00"}, {"N01", "Title 01"}}, "G", {RunOf("N01")}},
      // The lines of 11 bytes or fewer bear the empty title (and are not
      // listed).
      {{{"SHORT", ""}, {"N00", "Title 00"}, {"N01", "Title 01"}},
       TPtyHarness::MousePress(8, 2) + TPtyHarness::MouseRelease(8, 2),
       {RunOf("SHORT"), RunOf("N01")}},
  };
  for (const TCase& c : cases) {
    std::remove("runs.log");
    WriteCatalogue(c.Catalogue);
    ASSERT_NO_FATAL_FAILURE(Browse());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // One write carries the choice and the two keys after it. In the first case G launches
    // nothing, so one run is expected; in the second the click launches SHORT before Enter
    // launches N01. SHORT is not listed, so Down still goes from Title 00 to Title 01.
    Pty->Send(c.Choose + std::string(KeyDown) + std::string(KeyEnter));
    ASSERT_TRUE(WaitForRuns(c.Runs.size())) << Pty->ScreenText();
    EXPECT_EQ(Runs(), c.Runs);
  }
}

TEST_F(TMenuAndStatusLine, TheEntryAfterACaptureLaunchesTheCapturedTitleAndKeepsTheLoop) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  // This launch is the capture: N01 is the title the menu entry starts later. The list then comes
  // back with the focus on Title 00, which is why three Downs reach Title 03.
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyDownAndEnterLaunchAfter(0));
  Pty->Send(std::string(KeyDown) + std::string(KeyDown) + std::string(KeyDown));
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 03"; })) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  Pty->Send("G");
  // Waits on the log alone, because WaitForRuns also expects the list to come back, and the menu
  // entry makes no new one.
  ASSERT_TRUE(Pty->WaitUntil([&] { return Runs().size() == 2; })) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N01"));
  // No new list: the focus stays where it was, and Enter starts that title.
  EXPECT_TRUE(Pty->WaitUntil([&] { return MenuClosed() && FocusedText() == "Title 03"; }))
      << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(3)) << Pty->ScreenText();
  EXPECT_EQ(Runs().back(), RunOf("N03"));
}

TEST_F(TMenuAndStatusLine, TheEntryStartsTheChildOnThePictureTheKeysBeforeItLeft) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyDownAndEnterLaunchAfter(0));
  // Down, Down, Alt+G and G in one read: Title 02 is shown focused before
  // the launch (its echo), not only in the model.
  std::size_t before = Pty->Output().size();
  Pty->Send(std::string(KeyDown) + std::string(KeyDown) + std::string(KeyAltG) + "G");
  ASSERT_TRUE(Pty->WaitUntil([&] { return Runs().size() == 2; })) << Pty->ScreenText();
  // The log and the terminal output arrive separately, so a recorded run does not mean that its
  // echo has been read yet.
  ASSERT_TRUE(Pty->WaitUntil([&] {
    return Pty->Output().find(RECORDER_PATH, before) != std::string::npos;
  })) << Pty->ScreenText();
  std::size_t echo = Pty->Output().find(RECORDER_PATH, before);
  ASSERT_NE(echo, std::string::npos);
  // Searches backwards from the echo for the title right after the end of a colour sequence that
  // sets a green background. The check against `before` rejects a match left from an earlier
  // drawing.
  std::size_t focused = Pty->Output().rfind("42m Title 02", echo);
  EXPECT_TRUE(focused != std::string::npos && focused > before);
}

TEST_F(TMenuAndStatusLine, EnterWhileOpenClosesTheMenuAndLaunchesTheFocusedTitle) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(KeyDown);
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("N01")});
  // Unlike the menu entry, a launch by Enter makes a new list, so the focus goes from Title 01
  // back to Title 00.
  EXPECT_TRUE(Pty->WaitUntil([&] { return MenuClosed() && FocusedText() == "Title 00"; }))
      << Pty->ScreenText();
}

TEST_F(TMenuAndStatusLine, F10WhileOpenEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  ExitWithF10();
  EXPECT_TRUE(Runs().empty());
}

TEST_F(TMenuAndStatusLine, APressOnTheStatusLineWhileOpenOnlyClosesTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  // Column 3 lies on F10 Exit and column 15 on Enter Start game. With the menu closed, clicks
  // there would exit or launch.
  for (int x : {3, 15}) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Pty->Send(TPtyHarness::MousePress(x, 24) + TPtyHarness::MouseRelease(x, 24));
    ASSERT_TRUE(Pty->WaitUntil([&] { return MenuClosed(); })) << x << "\n" << Pty->ScreenText();
  }
  ExpectOnlyDownAndEnterLaunchAfter(0);
}

// The status line shown is the first one made; a later one only took over
// the keys. A press must be tracked on the one shown.
TEST_F(TMenuAndStatusLine, TheStatusLineShownTracksAPressUntilTheRelease) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(TPtyHarness::MousePress(3, 24));
  // The pressed item turns green across its whole width, columns 0 to 9 for F10 Exit. Dragging to
  // column 15 moves the highlight to the item that starts at column 10.
  ASSERT_TRUE(Pty->WaitUntil([&] { return Attr(0, 24) == 0x20; })) << Pty->ScreenText();
  EXPECT_EQ(Attr(1, 24), 0x24);
  EXPECT_EQ(Attr(10, 24), 0x70);
  Pty->Send(TPtyHarness::MouseDrag(15, 24));
  ASSERT_TRUE(Pty->WaitUntil([&] { return Attr(10, 24) == 0x20; })) << Pty->ScreenText();
  EXPECT_EQ(Attr(0, 24), 0x70);
  EXPECT_EQ(Attr(11, 24), 0x24);
  Pty->Send(TPtyHarness::MouseRelease(15, 24));
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  // The item under the release acts, not the one first pressed: the press began on F10 Exit, yet
  // Title 00 is launched.
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("N00")});
  EXPECT_EQ(Attr(10, 24), 0x70);
}

TEST_F(TMenuAndStatusLine, StatusLineMouseZones) {
  enum TOutcome { Exit, Launch, Nothing };
  auto click = [](int x) {
    return TPtyHarness::MousePress(x, 24) + TPtyHarness::MouseRelease(x, 24);
  };
  struct TCase {
    std::string Mouse;
    TOutcome Outcome;
  } cases[] = {
      {click(0), Exit},
      {click(9), Exit},
      {click(10), Launch},
      {click(27), Launch},
      {click(28), Nothing},
      {TPtyHarness::MousePress(15, 24) + TPtyHarness::MouseDrag(28, 24) +
           TPtyHarness::MouseRelease(28, 24),
       Nothing},
      {TPtyHarness::MousePress(15, 24) + TPtyHarness::MouseDrag(15, 23) +
           TPtyHarness::MouseRelease(15, 23),
       Nothing},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mouse.substr(1));
    std::remove("runs.log");
    ASSERT_NO_FATAL_FAILURE(Browse());
    Pty->Send(c.Mouse);
    switch (c.Outcome) {
      case Exit:
        ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
        EXPECT_EQ(Pty->ExitStatus(), 0);
        EXPECT_TRUE(Runs().empty());
        break;
      case Launch:
        ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
        EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("N00")});
        break;
      case Nothing: ExpectOnlyDownAndEnterLaunchAfter(0); break;
    }
  }
}

}  // namespace
