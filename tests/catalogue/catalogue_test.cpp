/*
 * Checks how a catalogue line splits into launch name and title, and what LoadTitles leaves in the
 * shared GameTitles. The fixture tests write config.ini and, where one is wanted, the catalogue it
 * names before they call LoadTitles, which takes no arguments and finds both by itself. Titles()
 * then copies the list out for comparison. The two failure tests run in a child process, because
 * LoadTitles ends the process there.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "strings_of.h"
#include "temp_dir.h"
#include "terminal/console_output.h"

namespace {

// A line under 11 bytes is all launch name and is not padded. The title begins at byte 12 whatever
// stands there, so a blank in that place belongs to the title.
TEST(CatalogueLine, LaunchNameIsBytes1To11AndTitleTheRest) {
  struct {
    std::string Line;
    std::string LaunchName;
    std::string Title;
  } cases[] = {
      {"PUZZLE     Puzzle", "PUZZLE     ", "Puzzle"},
      {"ABCDEFGHIJK Blank first", "ABCDEFGHIJK", " Blank first"},
      {"ABCDEFGHIJK", "ABCDEFGHIJK", ""},
      {"SHORT", "SHORT", ""},
      {"", "", ""},
      {std::string(255, 'x'), std::string(11, 'x'), std::string(244, 'x')},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(LineLaunchName(test.Line), test.LaunchName) << test.Line;
    EXPECT_EQ(LineTitle(test.Line), test.Title) << test.Line;
  }
}

class LoadTitlesTest : public testing::Test {
 protected:
  static void WriteConfig(const std::string& catalogueName) {
    WriteFile("config.ini",
              "\r\n\r\n\r\n\r\n/bin/true\r\n\r\n\r\n\r\n\r\n\r\n" + catalogueName + "\r\n");
  }
  static std::vector<std::string> Titles() { return StringsOf(*GameTitles); }
  TTempDir Directory;
};

TEST_F(LoadTitlesTest, TitlesAreSortedWithoutRepeats) {
  // 11 + 289 = 300 bytes. Only 255 of a line are kept, which leaves 255 - 11 = 244 for the title.
  const std::string line300 = "LONG       " + std::string(289, 't');
  struct {
    const char* Name;
    std::string Catalogue;
    std::vector<std::string> Titles;
  } cases[] = {
      {"zero bytes", "", {}},
      {"repeats give one entry", "A          Doom\r\nB          Doom\r\n", {"Doom"}},
      {"case and a trailing blank give entries of their own",
       "A          puzzle\r\nB          Puzzle \r\nC          Puzzle\r\n",
       {"Puzzle", "Puzzle ", "puzzle"}},
      {"a blank in column 12 sorts first",
       "A          Zork\r\nB           Zork\r\nC          1942\r\n",
       {" Zork", "1942", "Zork"}},
      {"a 300-byte line gives 244 bytes", line300 + "\r\n", {std::string(244, 't')}},
      {"Ctrl-Z at the start of a line ends the catalogue",
       "A          Doom\r\n\x1A"
       "B          Quake\r\n",
       {"Doom"}},
      {"lines without a title are left out",
       "SHORT\r\n\r\nELEVENBYTES\r\nA          Doom",
       {"Doom"}},
  };
  // The cases share one process, so LoadTitles must also replace the list that the case before
  // left in GameTitles.
  for (const auto& test : cases) {
    WriteConfig("games.txt");
    WriteFile("games.txt", test.Catalogue);
    LoadTitles();
    EXPECT_EQ(Titles(), test.Titles) << test.Name;
  }
}

TEST_F(LoadTitlesTest, CatalogueNameIsUsedUpTo79Bytes) {
  std::string name79(79, 'c');
  // Only a file with the 79-byte name exists, so the load succeeds only if the rest of the name is
  // dropped.
  WriteConfig(name79 + "-beyond");
  WriteFile(name79, "A          Doom\r\n");
  LoadTitles();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Doom"});
}

TEST_F(LoadTitlesTest, AnEmptyCatalogueNameReadsStandardInput) {
  WriteConfig("");
  WriteFile("piped", "A          From stdin\r\n");
  // freopen takes over the standard input of the whole test process; this copy of the descriptor
  // lets it be put back after the load.
  int savedInput = dup(STDIN_FILENO);
  ASSERT_NE(freopen("piped", "rb", stdin), nullptr);
  LoadTitles();
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  EXPECT_EQ(Titles(), std::vector<std::string>{"From stdin"});
}

TEST_F(LoadTitlesTest, MissingConfigEndsSilentlyWithStatus0) {
  // The console is redirected inside the child process only; the log file carries its output back
  // to the test.
  EXPECT_EXIT(
      {
        ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
        LoadTitles();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile("console.log"), "");
}

TEST_F(LoadTitlesTest, MissingCatalogueIsAFatalErrorWithItsNumber) {
  WriteConfig("removed.txt");
  EXPECT_EXIT(
      {
        ConsoleOutput::SetOutput(OpenAppendFile("console.log"));
        LoadTitles();
      },
      testing::ExitedWithCode(2), "");
  EXPECT_NE(ReadFile("console.log").find("Runtime error 002 at LoadTitles.\r\n"),
            std::string::npos);
}

}  // namespace
