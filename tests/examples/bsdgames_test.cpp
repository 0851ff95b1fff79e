#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "launcher_run.h"

namespace {

using TBsdGames = TLauncherRun;

const std::string ExampleDir = EXAMPLES_DIR "/bsdgames/";

// The example's lines, CR LF ended.
std::vector<std::string> ExampleLines(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(ExampleDir + name));
  for (std::string line; std::getline(in, line, '\n');) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << name << ": " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Launch name (first 11 columns, blanks dropped) -> title.
std::map<std::string, std::string> Catalogue() {
  std::map<std::string, std::string> games;
  for (const std::string& line : ExampleLines("games.cat")) {
    std::string name = line.substr(0, std::min<std::size_t>(line.size(), 11));
    name.erase(name.find_last_not_of(' ') + 1);
    games[name] = line.size() > 11 ? line.substr(11) : "";
  }
  return games;
}

// The programs config.ini's notes after the settings leave out, as "name:".
std::set<std::string> LeftOut() {
  std::set<std::string> names;
  std::vector<std::string> lines = ExampleLines("config.ini");
  for (std::size_t i = 12; i < lines.size(); ++i)
    if (std::size_t colon = lines[i].find(": "); colon != std::string::npos)
      names.insert(lines[i].substr(0, colon));
  return names;
}

// The package's programs in /usr/games, from its file list.
std::set<std::string> PackagePrograms() {
  std::set<std::string> programs;
  if (FILE* list = popen("dpkg-query -L bsdgames 2>/dev/null", "r")) {
    char path[PATH_MAX];
    while (std::fgets(path, sizeof path, list)) {
      std::string file(path);
      file.erase(file.find_last_not_of('\n') + 1);
      if (file.rfind("/usr/games/", 0) == 0 && file.size() > 11) programs.insert(file.substr(11));
    }
    pclose(list);
  }
  return programs;
}

// Every program of the package is started by its launch name or named among
// those left out, and every launch name runs a program of the package (also
// through a name its alternatives give it).
TEST(TBsdGamesExample, StartsEveryProgramOfThePackageThatNeedsOnlyATerminal) {
  std::set<std::string> programs = PackagePrograms();
  if (programs.empty()) GTEST_SKIP() << "bsdgames is not installed: apt-get install bsdgames";
  std::map<std::string, std::string> games = Catalogue();
  std::set<std::string> leftOut = LeftOut();
  for (const std::string& program : programs) {
    EXPECT_NE(games.count(program) + leftOut.count(program), 0U) << program << " is missing";
    EXPECT_FALSE(games.count(program) && leftOut.count(program)) << program;
  }
  for (const std::string& name : leftOut) EXPECT_EQ(programs.count(name), 1U) << name;
  for (const auto& [name, title] : games) {
    EXPECT_FALSE(title.empty()) << name;
    char* real = realpath(("/usr/games/" + name).c_str(), nullptr);
    ASSERT_NE(real, nullptr) << "/usr/games/" << name;
    std::string program = std::string(real).substr(std::string("/usr/games/").size());
    std::free(real);
    EXPECT_EQ(programs.count(program), 1U) << name << " runs " << program;
  }
}

// The example's settings as shipped start /usr/games/pom through env, and
// the list comes back after it.
TEST_F(TBsdGames, TheExampleStartsARealBsdGamesProgram) {
  if (::access("/usr/games/pom", X_OK) != 0)
    GTEST_SKIP() << "bsdgames is not installed (/usr/games/pom): apt-get install bsdgames";
  for (const char* name : {"config.ini", "games.cat"}) WriteFile(name, ReadFile(ExampleDir + name));
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_TRUE(Pty->WaitForText("Phase of the Moon")) << Pty->ScreenText();
  // The list is sorted by title; the focus starts on the first.
  std::vector<std::string> titles;
  for (const auto& game : Catalogue()) titles.push_back(game.second);
  std::sort(titles.begin(), titles.end());
  auto place = std::find(titles.begin(), titles.end(), "Phase of the Moon") - titles.begin();
  std::string keys;
  for (auto i = 0; i < place; ++i) keys += KeyDown;
  Pty->Send(keys);
  std::size_t before = Pty->Output().size();
  Pty->Send(KeyEnter);
  EXPECT_TRUE(WaitForOutput("The Moon is", before)) << Pty->Output().substr(before);
  EXPECT_TRUE(WaitForOutput("/usr/bin/env /usr/games/pom", before)) << Pty->Output().substr(before);
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ExitWithF10();
}

}  // namespace
