#include <string>

#include "launcher_run.h"

namespace {

// The last switch between the main and the alternate screen (modes 47,
// 1047, 1049) in what the terminal was sent: true when it left it on the
// alternate one.
bool OnAlternateScreen(const std::string& output) {
  std::size_t last = 0;
  bool on = false;
  for (std::string_view mode : {"47", "1047", "1049"})
    for (char final : {'h', 'l'}) {
      std::size_t at = output.rfind("\x1b[?" + std::string(mode) + final);
      if (at != std::string::npos && at >= last) {
        last = at;
        on = final == 'h';
      }
    }
  return on;
}

class TBadChild : public TLauncherRun {
 protected:
  void SetUp() override {
    WriteFile("config.ini", SettingsText(ROUGH_CHILD_PATH, ""));
    // Titles in the order of the cases: entry i starts case i.
    WriteFile("games.cat", CatalogueLine("crash", "1 Crash") +
                               CatalogueLine("interrupt", "2 Interrupt") +
                               CatalogueLine("raw", "3 Raw mode") +
                               CatalogueLine("alternate", "4 Alternate screen") +
                               CatalogueLine("read", "5 Reads the keyboard"));
  }

  // Starts entry `index`; while it waits the terminal must be the child's,
  // as the shell gives it to a program, with nothing on the screen cleared
  // or moved: the hand-over is these bytes and no others.
  void StartChild(int index, const std::string& how) {
    ASSERT_NO_FATAL_FAILURE(StartRoughChild(index, how));
    std::string_view out = Pty->Output();
    EXPECT_TRUE(out.substr(0, out.rfind("CHILD " + how + " READY"))
                    .ends_with("\x1b[0m\x1b(B\x1b)B\x0f\x1b[?25h"
                               "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l"))
        << how;
    termios modes = Pty->Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON) << how;
    EXPECT_TRUE(modes.c_lflag & ECHO) << how;
    EXPECT_FALSE(Pty->MouseTracking()) << how;
    ExpectAsFromTheShell();
  }
};

// Every kind of bad ending brings the launcher back with its modes, on the
// main screen, with the list focused on the first title; the child always
// got cooked mode and none of the launcher's descriptors.
TEST_F(TBadChild, LauncherComesBackAfterEveryKindOfBadEnd) {
  struct TCase {
    std::string How;
    std::string Answer;  // what is typed to the waiting child
  } cases[] = {
      {"crash", "\r"}, {"interrupt", "\x03"},  // Ctrl+C in cooked mode: SIGINT to the child's group
      {"raw", "\r"},   {"alternate", "\r"},   {"read", "typed ahead\r"},
  };
  ASSERT_NO_FATAL_FAILURE(Browse());
  for (int index = 0; index < static_cast<int>(std::size(cases)); ++index) {
    const TCase& c = cases[index];
    ASSERT_NO_FATAL_FAILURE(StartChild(index, c.How));
    std::size_t before = Pty->Output().size();
    Pty->Send(c.Answer);
    ASSERT_TRUE(WaitForList(before)) << c.How << "\n" << Pty->ScreenText();
    ASSERT_TRUE(Pty->WaitForText("1 Crash", 2)) << c.How << "\n" << Pty->ScreenText();
    ExpectOwnModes();
    EXPECT_FALSE(OnAlternateScreen(Pty->Output())) << c.How;
    std::size_t echo = Pty->Output().find(ROUGH_CHILD_PATH, before);
    EXPECT_NE(Pty->Output().find(" " + c.How + " ", echo), std::string::npos)
        << "echo after " << c.How;
  }
  std::string log = Log("child.log");
  for (const TCase& c : cases)
    EXPECT_NE(log.find(c.How + " icanon=1 echo=1 isig=1 fds=\n"), std::string::npos)
        << c.How << "\n"
        << log;
  EXPECT_NE(log.find("line=typed ahead\n"), std::string::npos) << log;
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Enter typed ahead while a child holds the terminal in its cooked modes
// reaches the line discipline's CR-to-LF mapping; once the launcher has it
// back it is still Enter (a lone LF typed in raw mode is Ctrl+J).
TEST_F(TBadChild, EnterTypedAheadDuringAChildStillStartsTheNextGame) {
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(StartChild(4, "read"));
  Pty->Send("first\r\r");  // the child reads one line; the second Enter waits
  ASSERT_TRUE(Pty->WaitForText("CHILD crash READY")) << Pty->ScreenText();
  std::size_t before = Pty->Output().size();
  Pty->Send("\r");
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// Only the keys typed ahead under a child's cooked modes are read as typed:
// once they are read, an LF typed in raw mode is Ctrl+J again, which starts
// no game. Alt+G (the Games menu) shows when each has been read.
TEST_F(TBadChild, OnceTheKeysTypedAheadAreReadAnLfIsCtrlJAgain) {
  const std::string menu = "Game Launcher 1.0";
  auto menuClosed = [&] { return Pty->ScreenText().find(menu) == std::string::npos; };
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_NO_FATAL_FAILURE(StartChild(4, "read"));
  Pty->Send("first\r\x1bg");  // the child reads one line; Alt+G waits
  ASSERT_TRUE(Pty->WaitForText(menu)) << Pty->ScreenText();
  Pty->Send("\x1b");
  ASSERT_TRUE(Pty->WaitUntil(menuClosed)) << Pty->ScreenText();
  std::size_t before = Pty->Output().size();
  Pty->Send("\n\x1bg");
  ASSERT_TRUE(Pty->WaitForText(menu)) << Pty->ScreenText();
  EXPECT_EQ(Pty->Output().find("CHILD", before), std::string::npos);
  Pty->Send("\x1b");
  ASSERT_TRUE(Pty->WaitUntil(menuClosed)) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

}  // namespace
