/*
 * Runs StartGame against a small catalogue and a recorder program, then compares one log holding
 * both the child's record of its arguments and the launcher's echo. Each test sets
 * LauncherSettings first, then Start writes and opens the catalogue, selects a title and launches.
 * Settings, catalogue file, selection and console output are globals, so each test sets what it
 * needs.
 */
#include "launch/start_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "runtime/ends/console.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

const std::string Recorder = RECORDER_PATH;

// The echo in brown on black, as the browse loop sets it: one write of the
// whole line.
std::string Echo(const std::string& program, const std::string& commandLine) {
  return "\x1b[?7h\x1b[0;33;40m" + program + commandLine + "\r\n";
}

// Child records and console echo go to one file, so their order shows.
class StartGameTest : public testing::Test {
 protected:
  // The log variable must be in the environment before a launch so that the recorder inherits it.
  // Colour 6 on 0 gives the 33;40 that Echo expects.
  void SetUp() override {
    setenv("RECORDER_LOG", (Directory.Path() + "/out.log").c_str(), 1);
    ConsoleOutput::SetOutput(OpenAppendFile("out.log"));
    Console::SetTextColor(6);
    Console::SetTextBackground(0);
  }
  void TearDown() override { ConsoleOutput::SetOutput(-1); }

  // The catalogue must exist before Reset opens it. A failed assertion leaves only Start, without
  // launching; the calling test goes on.
  static void Start(const std::string& catalogue, const std::string& selected) {
    WriteFile("games.txt", catalogue);
    CatalogueFile.Assign("games.txt");
    ASSERT_EQ(CatalogueFile.Reset(), 0);
    SelectedTitle = selected;
    StartGame();
  }
  static std::string Output() { return ReadFile("out.log"); }

  TTempDir Directory;
};

// Names fill 11 columns, blanks included, and the title follows. CASE and BLANK differ from
// "Puzzle" only by a letter's case and a trailing blank, so an exact match skips both.
const std::string Puzzles =
    "FIRST      Puzzle\r\n"
    "OTHER      Doom\r\n"
    "SECOND     Puzzle\r\n"
    "CASE       puzzle\r\n"
    "BLANK      Puzzle \r\n";

TEST_F(StartGameTest, EveryLineOfTheTitleRunsInFileOrderEachFollowedByItsEcho) {
  LauncherSettings = {"-g:", Recorder, "-x", "games.txt"};
  Start(Puzzles, "Puzzle");
  EXPECT_EQ(Output(), "[" + Recorder + "][-x][-g:FIRST]\n" + Echo(Recorder, "-x -g:FIRST      ") +
                          "[" + Recorder + "][-x][-g:SECOND]\n" +
                          Echo(Recorder, "-x -g:SECOND     "));
}

TEST_F(StartGameTest, CommandLineAndEchoRules) {
  const std::string args120(120, 'a');
  const std::string args250(250, 'b');
  const std::string link79 = "./" + std::string(77, 'r');
  // "./" and 77 letters make 79 bytes. Only this shortened name exists, so the child starts only
  // if "-extra" is cut off.
  std::filesystem::create_symlink(Recorder, link79);
  struct {
    const char* Name;
    TLauncherSettings Settings;
    std::string Selected;
    std::string Output;
  } cases[] = {
      {"empty arguments: the command line begins with the blank, trailing blanks kept in the echo",
       {"", Recorder, "", ""},
       "Doom",
       "[" + Recorder + "][OTHER]\n" + Echo(Recorder, " OTHER      ")},
      {"the child gets 126 bytes and 79 of the program, the echo shows both whole",
       {"pp", link79 + "-extra", args120, ""},
       "Doom",
       "[" + link79 + "][" + args120 + "][ppOTH]\n" +
           Echo(link79 + "-extra", args120 + " ppOTHER      ")},
      {"the command line ends at 255 bytes",
       {"", "./missing", args250, ""},
       "Doom",
       Echo("./missing", args250 + " OTHE")},
      {"a program that cannot start still echoes and later lines are tried",
       {"", "./missing", "-x", ""},
       "Puzzle",
       Echo("./missing", "-x FIRST      ") + Echo("./missing", "-x SECOND     ")},
      {"a title that no line bears runs nothing", {"", Recorder, "-x", ""}, "Quake", ""},
      {"an empty title matches no titled line", {"", Recorder, "-x", ""}, "", ""},
  };
  for (const auto& test : cases) {
    WriteFile("out.log", "");
    LauncherSettings = test.Settings;
    Start(Puzzles, test.Selected);
    EXPECT_EQ(Output(), test.Output) << test.Name;
  }
}

TEST_F(StartGameTest, AnEmptyTitleMatchesTheLinesWithoutOne) {
  LauncherSettings = {"", Recorder, "-x", ""};
  Start("SHORT\r\n" + Puzzles + "ELEVENBYTES\r\n", "");
  EXPECT_EQ(Output(), "[" + Recorder + "][-x][SHORT]\n" + Echo(Recorder, "-x SHORT") + "[" +
                          Recorder + "][-x][ELEVENBYTES]\n" + Echo(Recorder, "-x ELEVENBYTES"));
}

TEST_F(StartGameTest, EachLaunchReadsTheCatalogueAsItIsNow) {
  LauncherSettings = {"", Recorder, "", ""};
  Start("OLD        Doom\r\n", "Doom");
  WriteFile("out.log", "");
  WriteFile("games.txt", "NEW        Doom\r\n");
  // Called directly, without another Assign or Reset, so NEW can only come from reading the file
  // again.
  StartGame();
  EXPECT_EQ(Output(), "[" + Recorder + "][NEW]\n" + Echo(Recorder, " NEW        "));
}

TEST_F(StartGameTest, ARemovedCatalogueIsFatalWithStatus2) {
  LauncherSettings = {"", Recorder, "", ""};
  Start("", "Doom");
  std::filesystem::remove("games.txt");
  // The exit happens in a child process, whose message still lands in the shared log.
  EXPECT_EXIT(StartGame(), testing::ExitedWithCode(2), "");
  EXPECT_NE(Output().find("Runtime error 002 at StartGame.\r\n"), std::string::npos) << Output();
}

}  // namespace
