#include <unistd.h>

#include "launcher_run.h"

namespace {

using TBsdGames = TLauncherRun;

// The example's settings as shipped start /usr/games/pom through env, and
// the list comes back after it.
TEST_F(TBsdGames, TheExampleStartsARealBsdGamesProgram) {
  if (::access("/usr/games/pom", X_OK) != 0)
    GTEST_SKIP() << "bsdgames is not installed (/usr/games/pom): apt-get install bsdgames";
  for (const char* name : {"config.ini", "games.cat"})
    WriteFile(name, ReadFile(std::string(EXAMPLES_DIR "/bsdgames/") + name));
  ASSERT_NO_FATAL_FAILURE(Browse());
  ASSERT_TRUE(Pty->WaitForText("Phase of the Moon")) << Pty->ScreenText();
  // "Phase of the Moon" is the 19th title.
  std::string keys;
  for (int i = 0; i < 18; ++i) keys += KeyDown;
  Pty->Send(keys);
  std::size_t before = Pty->Output().size();
  Pty->Send(KeyEnter);
  EXPECT_TRUE(WaitForOutput("The Moon is", before)) << Pty->Output().substr(before);
  EXPECT_TRUE(WaitForOutput("/usr/bin/env /usr/games/pom", before)) << Pty->Output().substr(before);
  ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  ExitWithF10();
}

}  // namespace
