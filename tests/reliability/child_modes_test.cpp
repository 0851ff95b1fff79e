#include <signal.h>

#include <string>

#include "launcher_run.h"

namespace {

class TChildModes : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(ROUGH_CHILD_PATH, ""));
    WriteFile("games.cat", CatalogueLine("modes", "leaves modes") +
                               CatalogueLine("other", "other game") +
                               CatalogueLine("keys", "sets key and mouse modes"));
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

// A game that leaves application cursor keys and keypad, other mouse modes
// and encodings, focus reports, the alternate screen and DEC line drawing in
// G1, whether it ends or is killed: the launcher takes back only its own
// modes, on the main screen, left in a way no terminal clears.
TEST_F(TChildModes, KeyMouseFocusAndScreenModesAGameLeavesAreResetAtTheTakeBack) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (bool killed : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(StartRoughChild(2, "keys"));
    std::size_t before = Pty->Output().size();
    if (killed)
      kill(PidIn("child.pid"), SIGKILL);
    else
      Pty->Send("\r");
    ASSERT_TRUE(WaitForList(before)) << killed << "\n" << Pty->ScreenText();
    EXPECT_EQ(Pty->SendsForUp(), "\x1b[A") << killed;
    EXPECT_EQ(Pty->SendsForKeypad1(), "1") << killed;
    EXPECT_EQ(Pty->MouseMode(), 2) << "presses, releases and drags only";
    EXPECT_EQ(Pty->SendsForMousePress(), "\x1b[<0;1;1M") << "SGR coordinates";
    EXPECT_EQ(Pty->SendsForFocusIn(), "") << killed;
    EXPECT_EQ(Pty->GlyphOf("\x0eq"), U'q') << "G1 ASCII";
    EXPECT_FALSE(Pty->CursorVisible()) << killed;
    // What the emulator does not keep is seen in the bytes.
    for (int mode : {9, 1001, 1003, 1005, 1015, 1016})
      EXPECT_FALSE(Pty->PrivateMode(mode)) << "mode " << mode;
    std::string after = Pty->Output().substr(before);
    EXPECT_NE(after.find("\x1b[?47l"), std::string::npos) << "main screen";
    EXPECT_EQ(after.find("\x1b[?1047l"), std::string::npos) << "clears urxvt's main screen";
    EXPECT_EQ(after.find("\x1b[?1049l"), std::string::npos) << "moves the cursor home";
  }
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 3).Bg == 2; })) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// A program run before the launcher left application cursor keys and
// keypad, any-motion mouse reports, focus reports and DEC line drawing in
// G1: the start-up resets them as a take-back does.
TEST_F(TChildModes, ModesLeftBeforeTheLauncherStartsAreResetAtStartUp) {
  ASSERT_NO_FATAL_FAILURE(Browse({"/bin/sh", "-c",
                                  "printf '\\033[?1h\\033=\\033[?1003h\\033[?1004h\\033)0'; "
                                  "exec " LAUNCHER_PATH}));
  EXPECT_EQ(Pty->SendsForUp(), "\x1b[A");
  EXPECT_EQ(Pty->SendsForKeypad1(), "1");
  EXPECT_EQ(Pty->MouseMode(), 2);
  EXPECT_EQ(Pty->SendsForFocusIn(), "");
  EXPECT_EQ(Pty->GlyphOf("\x0eq"), U'q');
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// In a one-byte locale the launcher draws its lines through G1: the game
// and, at the end, the shell get G1 back as ASCII.
TEST_F(TChildModes, InAOneByteLocaleTheGameAndTheShellGetG1BackAsAscii) {
  TPtyOptions options;
  options.Env = {"LC_ALL=C"};
  StartWith(options);
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
  ASSERT_NE(Pty->Output().find("\x1b)0"), std::string::npos) << "lines drawn through G1";
  ASSERT_NO_FATAL_FAILURE(StartRoughChild(1, "other"));
  ExpectAsFromTheShell();
  std::size_t before = Pty->Output().size();
  Pty->Send("\r");
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

}  // namespace
