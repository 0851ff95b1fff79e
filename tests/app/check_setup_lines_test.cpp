#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "app/check_setup.h"
#include "launcher_run.h"
#include "line_cases.h"
#include "temp_dir.h"

namespace {

std::string Counted(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// --check reads every line case as a start reads the catalogue: its count
// of lines and of distinct titles, and the line ends of LF alone it finds.
TEST(TCheckSetupLines, CountsTheLinesTitlesAndLoneLineFeedsOfEveryLineCase) {
  for (const TLineCase& test : LineCases()) {
    TTempDir dir;
    WriteFile("config.ini", SettingsText("./game", "play"));
    WriteFile("games.cat", test.Input);
    WriteFile("game", "#!/bin/sh\n");
    ASSERT_EQ(::chmod("game", 0755), 0);
    std::ostringstream out;
    CheckSetup(out, false);
    std::string summary = "\"games.cat\": " + Counted(test.Lines.size(), "line") + ", " +
                          Counted(TitlesOfLines(test.Lines).size(), "distinct title") + ".\n";
    EXPECT_TRUE(out.str().ends_with(summary)) << test.Name << ":\n" << out.str();
    if (test.LoneLineFeeds == 0) {
      EXPECT_EQ(out.str().find("LF alone"), std::string::npos) << test.Name << ":\n" << out.str();
    } else {
      std::string lone = "has " + Counted(test.LoneLineFeeds, "line end") + " of LF alone";
      EXPECT_NE(out.str().find(lone), std::string::npos) << test.Name << ":\n" << out.str();
    }
  }
}

}  // namespace
