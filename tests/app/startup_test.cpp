/*
 * Follows the launcher from its start to the first list: the check for config.ini and the
 * catalogue, the wait for a key on an empty desktop, then the browse loop. The tests vary what is
 * on disk or standard input and what is typed during the wait. Most write their files before
 * starting, since the start-up check reads them at once. The order matters most where a file is
 * removed or input is sent while the launcher is still waiting.
 */
#include "launcher_session.h"

namespace {

using TStartUp = TLauncherSession;

TEST_F(TStartUp, MissingFilesGiveTheMessageOnACleanScreenAndStatusZero) {
  const std::string LongName = std::string(85, 'c');
  struct TCase {
    bool Config;
    std::string CatalogueName;
    std::string Message;
  } cases[] = {
      {false, "", "Config.ini Not found!"},
      {true, "missing.cat", "File missing.cat Not found!"},
      // The name as read, trailing blanks kept.
      {true, "games.cat  ", "File games.cat   Not found!"},
      // Only the first 79 bytes are opened, the message shows them all.
      {true, LongName, "File " + LongName + " Not found!"},
  };
  // games.cat exists in every case, so the name with trailing blanks fails only because the blanks
  // count as part of it.
  WriteNumberedCatalogue(3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    // Clears the file of the case before, so that the case without a config really has none.
    std::remove("config.ini");
    if (c.Config) WriteFile("config.ini", SettingsText(RECORDER_PATH, "", c.CatalogueName));
    Start();
    ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
    EXPECT_EQ(Pty->ExitStatus(), 0);
    // The message wraps at the right edge; the cursor waits on the next row.
    int rows = (static_cast<int>(c.Message.size()) + 79) / 80;
    std::string shown;
    for (int y = 0; y < rows; ++y) shown += Pty->RowText(y);
    EXPECT_EQ(shown.substr(0, c.Message.size()), c.Message);
    // Whatever follows the message in its last row has to be blank.
    EXPECT_EQ(shown.find_first_not_of(' ', c.Message.size()), std::string::npos);
    for (int y = rows; y < 25; ++y) EXPECT_EQ(Pty->RowText(y), std::string(80, ' ')) << y;
    EXPECT_EQ(Attr(0, 0), 0x0C);
    // This is the cell of the last character. The long name gives 5 + 85 + 11 = 101 characters, so
    // two rows, and the last one stands at column 100 % 80 = 20 of row 1.
    EXPECT_EQ(Attr(static_cast<int>(c.Message.size() - 1) % 80, rows - 1), 0x0C);
    EXPECT_TRUE(Pty->CursorVisible());
    EXPECT_EQ(Pty->CursorX(), 0);
    EXPECT_EQ(Pty->CursorY(), rows);
    // The terminal has to be handed back as a shell needs it, with echo on and mouse reports off.
    EXPECT_TRUE(Pty->Modes().c_lflag & ECHO);
    EXPECT_FALSE(Pty->MouseTracking());
  }
}

TEST_F(TStartUp, ANameOfMoreThan79BytesOpensItsFirst79) {
  std::string name(79, 'n');
  // The configured name has 86 bytes and no file bears it in full, so a list can appear only if
  // the name was cut to 79.
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "", name + "-beyond"));
  // The title starts after 11 bytes, here ONE and eight blanks.
  WriteFile(name, "ONE        Only Title\r\n");
  ASSERT_NO_FATAL_FAILURE(Browse());
  EXPECT_TRUE(Pty->WaitForText("Only Title", 2)) << Pty->ScreenText();
}

TEST_F(TStartUp, AnEmptyCatalogueNameReadsStandardInput) {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "", ""));
  WriteFile("piped.cat", "PIPE1      From Standard Input\r\nPIPE2      Another\r\n");
  // The argument after the command string becomes $0, the launcher's path. Standard input is the
  // file, so the keys sent below have to reach the launcher through the terminal by another way.
  Start({"/bin/sh", "-c", "exec \"$0\" < piped.cat", LAUNCHER_PATH});
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  Pty->Send("x");
  // The list is sorted by title, so Another comes first although it is the second line of the
  // file.
  ASSERT_TRUE(Pty->WaitForText("Another", 2)) << Pty->ScreenText();
  EXPECT_TRUE(Pty->WaitForText("From Standard Input", 3)) << Pty->ScreenText();
  ExitWithF10();
}

// Every launch scans the lines the list was made from, whether standard
// input is a file (read again where it started) or a pipe (kept as read).
TEST_F(TStartUp, LaunchesFromAStandardInputCatalogueRunExactlyTheirOwnLines) {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "-x  /y", "", "G:"));
  // Two lines share the title Alpha, so the list shows it once and one Enter launches both, in
  // file order.
  WriteCatalogue({{"ALPHA1", "Alpha"}, {"BETA1", "Beta"}, {"ALPHA2", "Alpha"}});
  struct {
    const char* What;
    const char* Command;
  } inputs[] = {
      {"a file", "exec \"$0\" < games.cat"},
      {"a pipe", "cat games.cat | \"$0\""},
  };
  for (const auto& input : inputs) {
    // Empties the log so that each input counts its runs from zero.
    WriteFile("runs.log", "");
    Start({"/bin/sh", "-c", input.Command, LAUNCHER_PATH});
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << input.What << "\n" << Pty->ScreenText();
    Pty->Send("x");
    // Beta in row 3 shows that the two Alpha lines take a single row; listed separately they would
    // push it to row 4.
    ASSERT_TRUE(Pty->WaitForText("Beta", 3)) << input.What << "\n" << Pty->ScreenText();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForRuns(2)) << input.What << "\n" << Pty->ScreenText();
    EXPECT_EQ(Runs(), (std::vector<std::string>{RunOf("ALPHA1"), RunOf("ALPHA2")})) << input.What;
    // The list came back with the focus on Alpha, so one Down reaches Beta.
    Pty->Send(std::string(KeyDown) + std::string(KeyEnter));
    ASSERT_TRUE(WaitForRuns(3)) << input.What << "\n" << Pty->ScreenText();
    EXPECT_EQ(Runs(), (std::vector<std::string>{RunOf("ALPHA1"), RunOf("ALPHA2"), RunOf("BETA1")}))
        << input.What;
    ExitWithF10();
  }
}

TEST(TStartUpWithoutTerminal, EndsWithStatusOneAndALineOnStandardError) {
  TNoTerminalRun run = RunWithoutTerminal(LAUNCHER_PATH);
  EXPECT_EQ(run.ExitStatus, 1);
  ASSERT_FALSE(run.Errors.empty());
  // The first newline is also the last byte, so the output is exactly one complete line.
  EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << run.Errors;
}

TEST_F(TStartUp, TheKeyWaitShowsTheEmptyApplicationAndF10OnlyEndsIt) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
  EXPECT_EQ(Text(0, 0, 8), "  Games ");
  for (int y = 1; y <= 23; ++y) {
    // The lambda is called on the spot and builds a row of 80 shade characters, which the desktop
    // shows between the bars.
    EXPECT_EQ(Pty->RowText(y), [] {
      std::string pattern;
      for (int x = 0; x < 80; ++x) pattern += "\u2591";
      return pattern;
    }()) << y;
  }
  EXPECT_EQ(Attr(0, 1), 0x71);
  EXPECT_EQ(Attr(79, 23), 0x71);

  // Here F10 is just the key that ends the wait. Only the second one, sent by ExitWithF10 once the
  // list is up, exits.
  Pty->Send(KeyF10);
  ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
  EXPECT_TRUE(Pty->WaitForText("Title 00", 2));
  EXPECT_FALSE(Pty->Exited());
  ExitWithF10();
}

TEST_F(TStartUp, AConfigIniGoneWhenTheBrowseLoopStartsEndsSilentlyWithStatusZero) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
  // Only once the start-up check has read it: the catalogue it opened stays
  // open.
  ASSERT_TRUE(WaitForOpenFile(Pty->Pid(), "games.cat"));
  std::remove("config.ini");
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 0);
  // The empty application stays, scrolled up by the line below it.
  EXPECT_EQ(Pty->RowText(23).substr(0, 27), " F10 Exit  Enter Start game");
  // The missing config is noticed before a games window is drawn.
  EXPECT_EQ(Pty->ScreenText().find("GAMES"), std::string::npos);
}

TEST_F(TStartUp, KeysTypedAheadEndTheWaitAtOnceAndTheRestReachTheList) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(30);
  // Typed before the launcher has even put the terminal in raw mode.
  Start();
  // The x ends the wait and is used up. Two Downs then reach Title 02, and Right moves one column
  // of 21 entries on, to 2 + 21 = 23.
  Pty->Send("x" + std::string(KeyDown) + std::string(KeyDown) + std::string(KeyRight));
  ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
  EXPECT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 23"; })) << Pty->ScreenText();
  ExitWithF10();
}

TEST_F(TStartUp, AClickOnF10DuringTheWaitActsOnlyAfterTheKeyThatEndsIt) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
  // The click stays queued during the wait. Down ends the wait, and the click then exits from the
  // browse loop.
  Pty->Send(TPtyHarness::MousePress(3, 24) + TPtyHarness::MouseRelease(3, 24));
  // The wait goes on: the games window comes only with the key.
  Pty->Send(KeyDown);
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 0);
  // Searches all the output rather than the screen, as the window has to have been drawn at some
  // time before the exit.
  EXPECT_NE(Pty->Output().find("GAMES"), std::string::npos);
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
