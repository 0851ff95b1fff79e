/*
 * Checks how the status line turns keys and mouse presses into commands. Each test queues input on
 * Platform, and Run feeds it to the application until a command ends the loop or the script runs
 * out. cmQuit therefore comes back from Run, while cmTestExit is found in App.Commands.
 */
#include "view_fixture.h"

TEST_F(ViewTest, StatusLineTurnsKeysIntoCommandsInPlace) {
  Platform.Key(kbF10);
  Platform.Key(kbF9);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{cmTestExit}));
  Platform.Key(kbEnter);
  EXPECT_EQ(Run(), cmQuit);
}

TEST_F(ViewTest, DisabledStatusCommandIsNotIssued) {
  TView::DisableCommand(cmTestExit);
  Platform.Key(kbF10);
  Platform.Click(3, 24);
  Run();
  // Command state belongs to TView rather than to App, so it is restored here, or later tests
  // would find cmTestExit disabled.
  TView::EnableCommand(cmTestExit);
  EXPECT_TRUE(App.Commands.empty());
  EXPECT_EQ(Attrs(24, 0, 10), "78*10");
}

TEST_F(ViewTest, StatusLineMouseZones) {
  struct TCase {
    int PressX, ReleaseX, ReleaseY;
    std::uint16_t Command;  // 0: nothing
  };
  // With its blanks the F10 item spans columns 0 to 9 and the Enter item 10 to 27. The release
  // point decides, so pressing at 5 and releasing at 15 gives cmQuit.
  const TCase cases[] = {
      {0, 0, 24, cmTestExit}, {9, 9, 24, cmTestExit}, {10, 10, 24, cmQuit}, {27, 27, 24, cmQuit},
      {28, 28, 24, 0},        {15, 40, 24, 0},        {15, 15, 23, 0},      {5, 15, 24, cmQuit},
  };
  for (const TCase& c : cases) {
    App.Commands.clear();
    Platform.Mouse(evMouseDown, c.PressX, 24);
    Platform.Mouse(evMouseMove, c.ReleaseX, c.ReleaseY);
    Platform.Mouse(evMouseUp, c.ReleaseX, c.ReleaseY);
    std::uint16_t ended = Run();
    std::uint16_t command = ended ? ended : App.Commands.empty() ? 0 : App.Commands.front();
    EXPECT_EQ(command, c.Command) << "press " << c.PressX << " release " << c.ReleaseX << ","
                                  << c.ReleaseY;
    EXPECT_EQ(Attrs(24), "70*1 74*3 70*7 74*5 70*64");  // redrawn unselected
  }
}

TEST_F(ViewTest, StatusItemUnderThePointerIsSelectedWhileHeld) {
  Platform.Mouse(evMouseDown, 12, 24);
  Run();
  EXPECT_EQ(Attrs(24), "70*1 74*3 70*6 20*1 24*5 20*12 70*52");
}

TEST_F(ViewTest, SecondStatusLineConvertsKeysButTheShownOneTakesPresses) {
  TStatusLine* shown = StatusLine;
  TRect bounds = App.GetExtent();
  bounds.A.Y = bounds.B.Y - 1;
  StatusLine = new TStatusLine(bounds, NewStatusDef(0, 0xFFFF, NewStatusKey("", kbF2, 77)));
  Platform.Key(kbF2);
  Platform.Click(3, 24);  // reaches the shown line through ordinary dispatch
  Run();
  EXPECT_EQ(App.Commands, (std::vector<std::uint16_t>{77, cmTestExit}));
  EXPECT_EQ(App.First->Next, shown);
}
