#include "launcher_session.h"

namespace {

using TCommandLine = TLauncherSession;

// Each option answers on standard output and ends without taking the
// terminal: no control sequence, the line discipline untouched.
TEST_F(TCommandLine, TheOptionsAnswerWithoutTheTerminal) {
  const std::string Settings = "Settings: LaunchPrefix \"G:\", ExecProgram \"" RECORDER_PATH
                               "\", ExecArguments \"-x  /y\", ";
  struct TCase {
    const char* What;
    std::vector<std::string> Argv;
    std::string CatalogueName;
    std::vector<std::string> Rows;
    int Status;
  } cases[] = {
      {"help",
       {LAUNCHER_PATH, "--help"},
       "games.cat",
       {"Usage: game-launcher [--help | --version | --check]"},
       0},
      {"version", {LAUNCHER_PATH, "--version"}, "games.cat", {"game-launcher 1.0.0", ""}, 0},
      {"check, sound",
       {LAUNCHER_PATH, "--check"},
       "games.cat",
       {Settings + "CatalogueName \"games.cat\"; \"games.cat\": 3 lines, 3 distinct titles."},
       0},
      {"check, catalogue missing",
       {LAUNCHER_PATH, "--check"},
       "gone.cat",
       {"Catalogue \"gone.cat\" (line 11 of config.ini): No such file or directory (looked for "
        "from \"" +
        Dir.Path() + "\"); the launcher would say it is not found."},
       1},
      {"check, catalogue on standard input",
       {"/bin/sh", "-c", "exec \"$0\" --check < games.cat", LAUNCHER_PATH},
       "",
       {Settings + "CatalogueName \"\"; standard input: 3 lines, 3 distinct titles."},
       0},
      // A pipe is read once and kept, for the lines and for their ends.
      {"check, catalogue piped",
       {"/bin/sh", "-c", "cat games.cat | \"$0\" --check", LAUNCHER_PATH},
       "",
       {Settings + "CatalogueName \"\"; standard input: 3 lines, 3 distinct titles."},
       0},
      // The terminal is not read as a catalogue.
      {"check, standard input the terminal",
       {LAUNCHER_PATH, "--check"},
       "",
       {"CatalogueName (line 11 of config.ini) is empty, so the catalogue is read from standard "
        "input, which is the terminal; name the catalogue on line 11, or give it as "
        "game-launcher < CATALOGUE."},
       1},
  };
  WriteNumberedCatalogue(3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFile("config.ini", SettingsText(RECORDER_PATH, "-x  /y", c.CatalogueName, "G:"));
    Start(c.Argv);
    ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
    EXPECT_EQ(Pty->ExitStatus(), c.Status);
    // Long lines wrap at the right edge.
    std::string shown;
    for (int y = 0; y < 25; ++y) shown += Pty->RowText(y);
    std::string expected;
    for (const std::string& row : c.Rows)
      expected += row + std::string((80 - row.size() % 80) % 80, ' ');
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << Pty->ScreenText();
    EXPECT_EQ(Pty->Output().find('\x1b'), std::string::npos);
    EXPECT_TRUE(Pty->Modes().c_lflag & ECHO);
    EXPECT_TRUE(Pty->Modes().c_lflag & ICANON);
  }
}

// Only one of the three options as the sole argument is answered; any other
// command line starts the launcher as if there were none.
TEST_F(TCommandLine, AnyOtherCommandLineIsIgnored) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  const std::vector<std::string> others[] = {
      {LAUNCHER_PATH, "--bogus"}, {LAUNCHER_PATH, "--help", "--version"}, {LAUNCHER_PATH, "-h"},
      {LAUNCHER_PATH, "--Check"}, {LAUNCHER_PATH, "--version="},
  };
  for (const std::vector<std::string>& argv : others) {
    SCOPED_TRACE(argv[1]);
    Start(argv);
    ASSERT_TRUE(Pty->WaitForText("F10 Exit  Enter Start game", 24)) << Pty->ScreenText();
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText("Title 00", 2)) << Pty->ScreenText();
    ExitWithF10();
  }
}

// An answer that cannot be written is no success: with standard output on
// a full device, each option ends with status 1, --check on a sound setup
// included.
TEST_F(TCommandLine, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  for (const char* option : {"--help", "--version", "--check"}) {
    SCOPED_TRACE(option);
    Start({"/bin/sh", "-c", "exec \"$0\" \"$1\" > /dev/full", LAUNCHER_PATH, option});
    ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
    EXPECT_EQ(Pty->ExitStatus(), 1);
  }
}

}  // namespace
