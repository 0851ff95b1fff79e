#include <string>

#include "launcher_run.h"

namespace {

class TChildModes : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(ROUGH_CHILD_PATH, ""));
    WriteFile("games.cat",
              CatalogueLine("modes", "leaves modes") + CatalogueLine("other", "other game"));
  }
};

// A game that leaves behind a scroll region, origin mode, insert mode, line
// drawing in G0 and G1, a reverse screen, autowrap off, the kitty keyboard
// protocol and modifyOtherKeys: the launcher's picture comes back right and
// its keys still work.
TEST_F(TChildModes, ModesAGameLeavesAreResetWhenTheLauncherTakesTheTerminalBack) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  Pty->Send(KeyEnter);
  ASSERT_TRUE(Pty->WaitForText("CHILD modes READY")) << Pty->ScreenText();
  EXPECT_FALSE(Pty->PrivateMode(2004)) << "no bracketed paste for the child";
  std::size_t before = Pty->Output().size();
  Pty->Send("\r");
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  // Down sends only the cells that change: insert mode would push the rest
  // of each row to the right.
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  // Rows in their places (no origin mode, no margins), ASCII letters (no
  // line drawing), the right border where it belongs (no insert mode).
  EXPECT_NE(Pty->RowText(1).find(" GAMES "), std::string::npos) << Pty->ScreenText();
  EXPECT_NE(Pty->RowText(2).find("leaves modes"), std::string::npos) << Pty->ScreenText();
  EXPECT_NE(Pty->RowText(3).find("other game"), std::string::npos) << Pty->ScreenText();
  EXPECT_EQ(Pty->Cell(79, 3).Char, U'\u2551') << Pty->ScreenText();
  EXPECT_FALSE(Pty->PrivateMode(5));
  EXPECT_FALSE(Pty->PrivateMode(6));
  EXPECT_TRUE(Pty->PrivateMode(7));
  EXPECT_TRUE(Pty->PrivateMode(2004));
  // The emulator knows neither keyboard protocol: their switches are seen
  // in the bytes.
  std::string after = Pty->Output().substr(before);
  EXPECT_NE(after.find("\x1b[=0u"), std::string::npos) << "kitty keyboard protocol off";
  EXPECT_NE(after.find("\x1b[>4;0m"), std::string::npos) << "modifyOtherKeys off";
  // Enter as the kitty protocol sends it starts the focused game.
  Pty->Send("\x1b[13u");
  ASSERT_TRUE(Pty->WaitForText("CHILD other READY")) << Pty->ScreenText();
  before = Pty->Output().size();
  Pty->Send("\r");
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  // The end scrolls the whole screen, not a region, up by a line.
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  EXPECT_NE(Pty->RowText(0).find(" GAMES "), std::string::npos) << Pty->ScreenText();
}

}  // namespace
