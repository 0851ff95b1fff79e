#include <dirent.h>

#include <algorithm>
#include <string>

#include "launcher_run.h"

namespace {

// Everything the sanitizers wrote to their logs in the run's directory.
std::string SanitizerReports(const std::string& directory) {
  std::string reports;
  DIR* entries = opendir(directory.c_str());
  while (const dirent* entry = readdir(entries))
    if (std::string(entry->d_name).rfind("sanitizer.", 0) == 0)
      reports += ReadFile(directory + "/" + entry->d_name);
  closedir(entries);
  return reports;
}

class TLeakCheck : public TLauncherRun {
 protected:
  void StartWithLeakCheck(std::vector<std::string> argv) {
    TPtyOptions options;
    options.Argv = std::move(argv);
    options.WorkDir = Dir.Path();
    options.Env = {"RECORDER_LOG=" + Dir.Path() + "/runs.log",
                   "ASAN_OPTIONS=detect_leaks=1:log_path=" + Dir.Path() + "/sanitizer"};
    Pty = std::make_unique<TPtyHarness>(options);
  }
};

// The check at the end does run: a block lost before Terminate is reported.
TEST_F(TLeakCheck, LostBlockIsReportedAtTerminate) {
  StartWithLeakCheck({LEAKY_END_PATH});
  ASSERT_TRUE(Pty->WaitForExit());
  EXPECT_NE(SanitizerReports(Dir.Path()).find("LeakSanitizer: detected memory leaks"),
            std::string::npos);
}

TEST_F(TLeakCheck, ScriptedSessionLeaksNothing) {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "-x"));
  WriteFile("games.cat", CatalogueLine("ONE", "First") + CatalogueLine("TWO", "Second") +
                             CatalogueLine("TWO2", "Second"));
  StartWithLeakCheck({LAUNCHER_PATH});
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
  for (std::string_view keys : {"\r", "\x1b[B\r", "\x1b[B\x1b[C\x1b[A\r"}) {
    std::size_t before = Pty->Output().size();
    Pty->Send(keys);
    ASSERT_TRUE(WaitForList(before)) << Pty->ScreenText();
  }
  // Alt+G and Enter: the Games menu's entry starts the title captured last.
  auto runs = [&] {
    std::string log = Log("runs.log");
    return std::count(log.begin(), log.end(), '\n');
  };
  ASSERT_EQ(runs(), 4);  // First; Second twice; First
  Pty->Send("\x1bg\r");
  ASSERT_TRUE(Pty->WaitUntil([&] { return runs() == 5; })) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  EXPECT_EQ(SanitizerReports(Dir.Path()), "");
}

}  // namespace
