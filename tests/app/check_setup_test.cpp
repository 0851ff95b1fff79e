/*
 * Builds small game directories on disk, runs CheckSetup over them in the test process with a
 * string stream as its output, and compares the report and the returned status. Setups that plain
 * data can describe are rows of CheckCases, which one parameterized test writes out and checks;
 * setups that need odd names, a terminal, FIFOs or a program search have tests of their own. Files
 * are named relative to the current directory, so a TTempDir has to exist before the first write.
 * A reported problem goes with status 1, and a sound setup with 0.
 */
#include "app/check_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "launcher_run.h"
#include "temp_dir.h"

namespace {

// config.ini with every line end an LF alone.
std::string LfConfig(const std::string& text) {
  std::string lf;
  // Only the CRs are dropped, so "a\r\nb\r\n" becomes "a\nb\n". A CR with no LF after it would
  // vanish and join two lines, so the text passed in must end its lines in CR LF.
  for (char byte : text)
    if (byte != '\r') lf += byte;
  return lf;
}

// Each launch name is padded to 11 columns, as in "TETRIS" and five blanks, so the title starts at
// column 12. Two of the three lines share the title Tetris, which is why a sound report says 3
// lines but 2 distinct titles.
const std::string GoodCatalogue = "TETRIS     Tetris\r\nPUZZLE     Puzzle\r\nTETRIS2    Tetris\r\n";

// One directory to build and the exact report it must give. A new row needs no new code as long as
// these fields can describe its setup.
struct TCheckCase {
  // Printed when a case fails and also turned into the test's name, so it must stay unique once
  // its punctuation has become underscores.
  const char* Name;
  std::string ConfigName;  // empty: no config.ini
  std::string ConfigText;
  // Written even when empty or when the settings name another file: the "missing catalogue" row
  // leaves an empty games.cat unused beside the absent missing.cat.
  std::string CatalogueText;  // written as games.cat
  mode_t GameMode;            // of ./game, a script; 0: no ./game
  bool StandardInputIsTerminal;
  // The whole report, compared byte for byte: the problems first, then the closing line with the
  // settings and the counts.
  std::string Output;  // {dir} stands for the current directory
  int Status;
};

// Start of the closing line for rows that keep the usual settings. It stops after "; " so that a
// row can append its own counts; rows with other settings spell the line out in full.
const std::string Summary =
    "Settings: LaunchPrefix \"\", ExecProgram \"./game\", ExecArguments "
    "\"play\", CatalogueName \"games.cat\"; ";

const TCheckCase CheckCases[] = {
    {"all sound", "config.ini", SettingsText("./game", "play"), GoodCatalogue, 0755, false,
     Summary + "\"games.cat\": 3 lines, 2 distinct titles.\n", 0},
    {"no config.ini", "", "", GoodCatalogue, 0755, false,
     "config.ini: not found in \"{dir}\"; start the launcher in the directory that holds "
     "config.ini.\nNothing read: the launcher would end at once.\n",
     1},
    // Every value reads empty, so the catalogue is the terminal.
    {"config.ini with LF line ends, found by another case", "Config.INI",
     LfConfig(SettingsText("./game", "play")), GoodCatalogue, 0755, true,
     "Config.INI ends its lines with LF alone, so it reads as one single line; lines must end "
     "in CR or CR LF: convert it with sed -i 's/\\r*$/\\r/' Config.INI (or unix2dos "
     "Config.INI).\n"
     "ExecProgram (line 5 of config.ini) is empty; put the path of the program that starts the "
     "games there.\n"
     "CatalogueName (line 11 of config.ini) is empty, so the catalogue is read from standard "
     "input, which is the terminal; name the catalogue on line 11, or give it as game-launcher "
     "< CATALOGUE.\n"
     "Settings: LaunchPrefix \"\", ExecProgram \"\", ExecArguments \"\", CatalogueName \"\"; "
     "catalogue not read.\n",
     1},
    {"catalogue with LF line ends", "config.ini", SettingsText("./game", "play"),
     "TETRIS     Tetris\nPUZZLE     Puzzle\n", 0755, false,
     "Catalogue \"games.cat\" ends its lines with LF alone, so it reads as one single line; "
     "lines must end in CR or CR LF: convert it with sed -i 's/\\r*$/\\r/' games.cat (or "
     "unix2dos games.cat).\n" +
         Summary + "\"games.cat\": 1 line, 1 distinct title.\n",
     1},
    {"one lone LF among CR LF", "config.ini", SettingsText("./game", "play"),
     "TETRIS     Tetris\r\nPUZZLE     Puzzle\nSNAKE      Snake\r\n", 0755, false,
     "Catalogue \"games.cat\" has 1 line end of LF alone, which reads as part of a line; lines "
     "must end in CR or CR LF: convert it with sed -i 's/\\r*$/\\r/' games.cat (or unix2dos "
     "games.cat).\n" +
         Summary + "\"games.cat\": 2 lines, 2 distinct titles.\n",
     1},
    // An LF after a Ctrl-Z is never read.
    {"LF after Ctrl-Z", "config.ini", SettingsText("./game", "play"), GoodCatalogue + "\x1A\n\n",
     0755, false, Summary + "\"games.cat\": 3 lines, 2 distinct titles.\n", 0},
    {"missing catalogue", "config.ini", SettingsText("./game", "play", "missing.cat"), "", 0755,
     false,
     "Catalogue \"missing.cat\" (line 11 of config.ini): No such file or directory (looked for "
     "from \"{dir}\"); the launcher would say it is not found.\n"
     "Settings: LaunchPrefix \"\", ExecProgram \"./game\", ExecArguments \"play\", "
     "CatalogueName \"missing.cat\"; catalogue not read.\n",
     1},
    {"missing program", "config.ini", SettingsText("./game", "play"), GoodCatalogue, 0, false,
     "ExecProgram (line 5 of config.ini) \"./game\": No such file or directory; give the "
     "program's path (absolute, or relative to \"{dir}\"): there is no PATH search.\n" +
         Summary + "\"games.cat\": 3 lines, 2 distinct titles.\n",
     1},
    {"program not executable", "config.ini", SettingsText("./game", "play"), GoodCatalogue, 0644,
     false,
     "ExecProgram (line 5 of config.ini) \"./game\" is not executable; make it so with chmod +x "
     "./game.\n" +
         Summary + "\"games.cat\": 3 lines, 2 distinct titles.\n",
     1},
    {"program is a directory", "config.ini", SettingsText(".", "play"), GoodCatalogue, 0, false,
     "ExecProgram (line 5 of config.ini) \".\" is not a regular file; give the path of the "
     "program itself.\n"
     "Settings: LaunchPrefix \"\", ExecProgram \".\", ExecArguments \"play\", CatalogueName "
     "\"games.cat\"; \"games.cat\": 3 lines, 2 distinct titles.\n",
     1},
    // An empty line and lines of 11 bytes or fewer, more than the ten listed.
    {"lines without a title", "config.ini", SettingsText("./game", "play"),
     "\r\nSHORT\r\nELEVEN     \r\nTETRIS     Tetris\r\n" + std::string(9, '\r') + "X\r\n", 0755,
     false,
     "Catalogue \"games.cat\": lines 1, 2, 3, 5, 6, 7, 8, 9, 10, 11 and 3 others hold no title: a "
     "line is an 11-column launch name, then the title from column 12.\n" +
         Summary + "\"games.cat\": 14 lines, 1 distinct title.\n",
     1},
    // 104 + 1 + 11 + 11 bytes: the 11-byte name goes past 126, the 10-byte
    // one ends at 126 and only its padding blank is cut.
    {"command lines past 126 bytes", "config.ini",
     SettingsText("./game", std::string(104, 'a'), "games.cat", "/usr/games/"),
     "ABCDEFGHIJ First\r\nABCDEFGHIJKSecond\r\n", 0755, false,
     "Catalogue \"games.cat\": line 2 gives a command line of more than 126 bytes, which the "
     "program gets cut; shorten ExecArguments (line 8) or LaunchPrefix (line 2).\n"
     "Settings: LaunchPrefix \"/usr/games/\", ExecProgram \"./game\", ExecArguments \"" +
         std::string(104, 'a') +
         "\", CatalogueName \"games.cat\"; \"games.cat\": 2 lines, 2 distinct titles.\n",
     1},
    // A name with a blank inside and more after it, a tab, a leading blank;
    // a name of 11 bytes and one padded after its blank are sound.
    {"launch names not padded", "config.ini", SettingsText("./game", "play"),
     "TETRIS Tetris\r\nPUZZLE\tPuzzle\r\nABCDEFGHIJKFull\r\nSNAKE      Snake\r\n"
     " DOOM      Doom\r\n",
     0755, false,
     "Catalogue \"games.cat\": lines 1, 2, 5 hold launch names not padded with blanks to 11 "
     "columns (a tab, or a blank before more of the name), so the title begins inside it: line 1 "
     "lists the title \"is\" and runs \"TETRIS Tetr\"; pad each launch name with blanks to 11 "
     "columns.\n" +
         Summary + "\"games.cat\": 5 lines, 5 distinct titles.\n",
     1},
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of TCheckCase.
// Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const TCheckCase& c, std::ostream* out) {
  *out << c.Name;
}

class TCheckSetup : public ::testing::TestWithParam<TCheckCase> {};

// Runs once for each row. The directory is built anew each time, so no file of one row can change
// the report of the next.
TEST_P(TCheckSetup, ExplainsEveryProblemOneALine) {
  const TCheckCase& c = GetParam();
  TTempDir dir;
  // With an empty name nothing is written, which is how the "no config.ini" row gets its missing
  // file. The name comes from the row so that Config.INI can be tried too.
  if (!c.ConfigName.empty()) WriteFile(c.ConfigName, c.ConfigText);
  WriteFile("games.cat", c.CatalogueText);
  if (c.GameMode != 0) {
    WriteFile("game", "#!/bin/sh\n");
    // chmod sets exactly the row's bits whatever the umask is, so 0644 gives a script that exists
    // but cannot be executed.
    ASSERT_EQ(::chmod("game", c.GameMode), 0);
  }
  std::string expected = c.Output;
  // The directory's path is known only at run time, so it is filled in here; 5 is the length of
  // "{dir}". Each search starts again from the beginning, so the loop ends only if the path does
  // not itself contain "{dir}".
  for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;)
    expected.replace(at, 5, dir.Path());
  std::ostringstream out;
  // A wrong status does not stop the test, so the text is still compared and a failure shows both.
  EXPECT_EQ(CheckSetup(out, c.StandardInputIsTerminal), c.Status);
  EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TCheckSetup, ::testing::ValuesIn(CheckCases),
                         [](const ::testing::TestParamInfo<TCheckCase>& info) {
                           std::string name = info.param.Name;
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "LF after Ctrl-Z" becomes LF_after_Ctrl_Z. The cast is needed
                           // because isalnum is undefined for a negative char.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Control bytes of a value are shown escaped, never sent to the terminal.
TEST(TCheckSetupValues, ShowControlBytesEscaped) {
  TTempDir dir;
  WriteFile("config.ini", SettingsText("./game", "play\x1b[2J"));
  WriteFile("games.cat", GoodCatalogue);
  WriteFile("game", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("game", 0755), 0);
  std::ostringstream out;
  // A control byte in a value is not a problem in itself: it changes how the value is shown, not
  // the status.
  EXPECT_EQ(CheckSetup(out, false), 0);
  EXPECT_NE(out.str().find("ExecArguments \"play\\x1B[2J\""), std::string::npos) << out.str();
}

// Every name the check prints from a file or the folder comes out escaped,
// and the commands to paste name the files as shell words.
TEST(TCheckSetupValues, HostileNamesComeOutHarmless) {
  TTempDir dir;
  // A sequence that sets the window title, then one that clears the screen. The name also holds a
  // semicolon and brackets, which mean something to a shell if left unquoted.
  const std::string hostile = "x\x1b]0;PWNED\x07\x1b[2J";
  const std::string shown = "x\\x1B]0;PWNED\\x07\\x1B[2J";
  ASSERT_EQ(::mkdir(hostile.c_str(), 0755), 0);
  // Moving into the oddly named directory makes its name part of the current path, which the
  // message about a missing config.ini prints.
  ASSERT_EQ(::chdir(hostile.c_str()), 0);
  std::ostringstream out;
  EXPECT_EQ(CheckSetup(out, false), 1);
  EXPECT_EQ(out.str(), "config.ini: not found in \"" + dir.Path() + "/" + shown +
                           "\"; start the launcher in the directory that holds config.ini.\n"
                           "Nothing read: the launcher would end at once.\n");

  WriteFile("config.ini", SettingsText(hostile, "play", hostile + ".cat"));
  WriteFile(hostile, "#!/bin/sh\n");
  WriteFile(hostile + ".cat", "TETRIS     Tetris\n");
  // Empties the stream, so that the comparison below sees the second report alone.
  out.str("");
  EXPECT_EQ(CheckSetup(out, false), 1);
  // The $'...' form makes the shell turn \x1B back into the real byte, so a pasted command reaches
  // the actual file although only escaped text was shown.
  EXPECT_EQ(out.str(), "ExecProgram (line 5 of config.ini) \"" + shown +
                           "\" is not executable; make it so with chmod +x $'" + shown +
                           "'.\n"
                           "Catalogue \"" +
                           shown +
                           ".cat\" ends its lines with LF alone, so it reads as "
                           "one single line; lines must end in CR or CR LF: convert it with sed -i "
                           "'s/\\r*$/\\r/' $'" +
                           shown + ".cat' (or unix2dos $'" + shown +
                           ".cat').\n"
                           "Settings: LaunchPrefix \"\", ExecProgram \"" +
                           shown + "\", ExecArguments \"play\", CatalogueName \"" + shown +
                           ".cat\"; \"" + shown + ".cat\": 1 line, 1 distinct title.\n");
  // Leaves the subdirectory before dir goes out of scope, so that its destructor runs from the
  // same current directory as in the other tests.
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
}

// A catalogue that never ends is reported, after a bounded reading; one on
// a terminal is not read at all.
TEST(TCheckSetupValues, EndlessCatalogue) {
  TTempDir dir;
  WriteFile("game", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("game", 0755), 0);
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  // This descriptor stays open until after the loop, because the terminal's path is usable only
  // while it is.
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  // Copied into a string at once, since ptsname returns a buffer that a later call may overwrite.
  const std::string pty = ::ptsname(terminal);
  struct {
    // Problem is only the part of the message that differs; the advice after it is the same for
    // both cases and is added in the comparison.
    std::string Name, Problem;
  } cases[] = {
      {"/dev/zero",
       " does not end: more than 64 MiB arrived and still no end, so the launcher would never "
       "finish reading it; "},
      {pty, " is a terminal, where the launcher would wait for lines typed in; "},
  };
  for (const auto& c : cases) {
    WriteFile("config.ini", SettingsText("./game", "play", c.Name));
    std::ostringstream out;
    // The flag says that standard input is no terminal, so in the second case the terminal must be
    // recognized from the named file itself.
    EXPECT_EQ(CheckSetup(out, false), 1);
    EXPECT_EQ(out.str(), "Catalogue \"" + c.Name + "\"" + c.Problem +
                             "name the catalogue on line 11, or give it as game-launcher < "
                             "CATALOGUE.\nSettings: LaunchPrefix \"\", ExecProgram \"./game\", "
                             "ExecArguments \"play\", CatalogueName \"" +
                             c.Name + "\"; catalogue not read.\n");
  }
  ::close(terminal);
}

// config.ini and the catalogue as FIFOs, each written once by one writer:
// each is opened and read once.
TEST(TCheckSetupValues, FifosAreReadOnce) {
  TTempDir dir;
  WriteFile("game", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("game", 0755), 0);
  // Both FIFOs are made before the fork, so the writer and the check find them whichever runs
  // first.
  ASSERT_EQ(::mkfifo("config.ini", 0644), 0);
  ASSERT_EQ(::mkfifo("games.cat", 0644), 0);
  pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::alarm(30);  // never left waiting for a reader
    // Opening a FIFO for writing waits for a reader, so the writer must follow the order of the
    // check: config.ini first, as it names the catalogue. The other way round, each process would
    // wait for the other.
    WriteFile("config.ini", SettingsText("./game", "play"));
    WriteFile("games.cat", GoodCatalogue);
    ::_exit(0);
  }
  // A second open of either would wait for a writer for good: the alarm
  // ends the test instead.
  ::alarm(20);
  std::ostringstream out;
  EXPECT_EQ(CheckSetup(out, false), 0);
  ::alarm(0);
  EXPECT_EQ(out.str(), Summary + "\"games.cat\": 3 lines, 2 distinct titles.\n");
  int status = 0;
  // Reaps the writer. This process's alarm is off by now, but the writer's own alarm still bounds
  // the wait.
  EXPECT_EQ(::waitpid(writer, &status, 0), writer);
}

// ExecProgram runs a launch's program: the names whose program it would not
// find, ten then a count, each once; found ones and titleless lines are not
// listed.
TEST(TCheckSetupValues, ProgramsNotFound) {
  TTempDir dir;
  ASSERT_EQ(::mkdir("bin", 0755), 0);
  WriteFile("bin/TETRIS", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("bin/TETRIS", 0755), 0);
  // TETRIS is the one name with a program in bin. NOTITLE has 7 bytes, too few for a title, so it
  // must turn up in the report of titleless lines and not among the missing programs.
  std::string catalogue = CatalogueLine("TETRIS", "Tetris") + "NOTITLE\r\n";
  // A to K gives eleven names without a program, one more than the ten that are listed, so the
  // list ends with "and 1 others".
  for (char name = 'A'; name <= 'K'; ++name)
    catalogue += CatalogueLine(std::string(1, name) + "GAME", "Game");
  // AGAME again under another title: were names counted by line, the list would end with 2 others.
  catalogue += CatalogueLine("AGAME", "Again");
  WriteFile("games.cat", catalogue);
  const std::string found =
      "\"AGAME\", \"BGAME\", \"CGAME\", \"DGAME\", \"EGAME\", \"FGAME\", "
      "\"GGAME\", \"HGAME\", \"IGAME\", \"JGAME\" and 1 others are not found";
  // The two ways to look up a program. env gets a bare name and searches the PATH set in its own
  // arguments; sh gets the prefix joined to the name, as in bin/TETRIS, whose slash means it is
  // taken as a path.
  struct {
    std::string Program, Arguments, Prefix, Problem;
  } cases[] = {
      {"/usr/bin/env", "PATH=/nowhere:bin", "",
       found + " where \"/usr/bin/env\" looks up its program"},
      {"/bin/sh", "-c", "bin/",
       found + " where \"/bin/sh\" looks up the first word of its command"},
  };
  for (const auto& c : cases) {
    WriteFile("config.ini", SettingsText(c.Program, c.Arguments, "games.cat", c.Prefix));
    std::ostringstream out;
    EXPECT_EQ(CheckSetup(out, false), 1);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "Catalogue \"games.cat\": line 2 holds no title: a line is an 11-column launch name, "
              "then the title from column 12.")
        << out.str();
    EXPECT_NE(out.str().find("Catalogue \"games.cat\": the programs of launch names " + c.Problem +
                             " (a name with a slash as it is, else in PATH); install the games, or "
                             "correct LaunchPrefix (line 2) or ExecArguments (line 8).\n"),
              std::string::npos)
        << out.str();
  }
  // All found: sound.
  WriteFile("games.cat", CatalogueLine("TETRIS", "Tetris"));
  // The same sh settings as in the loop, now with TETRIS as the only game, so the status 0 below
  // shows that bin/TETRIS is found.
  WriteFile("config.ini", SettingsText("/bin/sh", "-c", "games.cat", "bin/"));
  std::ostringstream out;
  EXPECT_EQ(CheckSetup(out, false), 0) << out.str();
}

}  // namespace
