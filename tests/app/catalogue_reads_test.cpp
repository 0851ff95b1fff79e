#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "launcher_session.h"

namespace {

constexpr std::string_view KeyCtrlPgDn = "\x1b[6;5~";

using TCatalogueReads = TLauncherSession;

// A catalogue that cannot be read by position is read once, as a stream:
// the list comes from it whole, and every launch scans the same lines.
TEST_F(TCatalogueReads, AStreamCatalogueListsAndLaunches) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(51);
  for (int i = 0; i < 50; ++i)
    entries.emplace_back("N" + NumberedTitle(i).substr(6), NumberedTitle(i));
  entries.emplace_back("X00", NumberedTitle(0));
  WriteCatalogue(entries);
  ASSERT_EQ(mkfifo("games.fifo", 0600), 0);
  struct {
    const char* What;
    const char* CatalogueName;
    const char* Command;
  } streams[] = {
      {"a FIFO with a writer", "games.fifo", "cat games.cat > games.fifo & exec \"$0\""},
      {"/dev/stdin on a pipe", "/dev/stdin", "cat games.cat | \"$0\""},
      {"/dev/fd/3 on a pipe", "/dev/fd/3", "cat games.cat | \"$0\" 3<&0"},
  };
  for (const auto& stream : streams) {
    SCOPED_TRACE(stream.What);
    WriteFile("config.ini", SettingsText(RECORDER_PATH, "-x  /y", stream.CatalogueName, "G:"));
    WriteFile("runs.log", "");
    Start({"/bin/sh", "-c", stream.Command, LAUNCHER_PATH});
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText("Title 00", 2)) << Pty->ScreenText();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForRuns(2)) << Pty->ScreenText();
    EXPECT_EQ(Runs(), (std::vector<std::string>{RunOf("N00"), RunOf("X00")}));
    Pty->Send(KeyCtrlPgDn);
    ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Title 49"; })) << Pty->ScreenText();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForRuns(3)) << Pty->ScreenText();
    EXPECT_EQ(Runs().back(), RunOf("N49"));
    ExitWithF10();
  }
}

// No read makes the launcher deaf: F10 ends it at once, with the normal
// end, while a file without end is read.
TEST_F(TCatalogueReads, F10EndsTheLauncherWhileAnEndlessFileIsRead) {
  WriteNumberedCatalogue(3);
  struct {
    const char* What;
    bool ConfigIsZeros;
    const char* CatalogueName;
    const char* Command;
  } reads[] = {
      {"config.ini is /dev/zero", true, "games.cat", "exec \"$0\""},
      {"the catalogue is /dev/zero", false, "/dev/zero", "exec \"$0\""},
      {"yes on standard input", false, "", "yes | \"$0\""},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.What);
    std::remove("config.ini");
    if (read.ConfigIsZeros)
      ASSERT_EQ(symlink("/dev/zero", "config.ini"), 0);
    else
      WriteFile("config.ini", SettingsText(RECORDER_PATH, "", read.CatalogueName));
    Start({"/bin/sh", "-c", read.Command, LAUNCHER_PATH});
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    // Past the key wait, into the load; keys typed meanwhile change nothing.
    if (!read.ConfigIsZeros) Pty->Send("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Pty->Send(std::string(KeyDown) + "a");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Pty->Exited());
    ExitWithF10();
  }
}

// A launch's scan is a read like any other: with the catalogue turned into
// an endless file after the list was made, F10 still ends the launcher.
TEST_F(TCatalogueReads, F10EndsTheLauncherDuringALaunchsEndlessScan) {
  WriteDefaultConfig();
  WriteNumberedCatalogue(3);
  ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForText("Title 00", 2)) << Pty->ScreenText();
  ASSERT_EQ(std::remove("games.cat"), 0);
  ASSERT_EQ(symlink("/dev/zero", "games.cat"), 0);
  Pty->Send(KeyEnter);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(Pty->Exited());
  ExitWithF10();
}

// The list is one reading of the catalogue: rewritten while the rest of the
// list is read, the catalogue is read again, and once the list is needed
// whole it shows the new file, and what is focused is what Enter runs.
TEST_F(TCatalogueReads, ACatalogueRewrittenDuringTheBuildIsShownAndLaunchedAsItIsNow) {
  WriteDefaultConfig();
  std::string old;
  for (int i = 0; i < 200000; ++i) {
    std::string number = std::to_string(1000000 + i).substr(1);
    old += CatalogueLine("O" + number, "Old " + number);
  }
  WriteFile("games.cat", old);
  WriteFile("runs.log", "");
  ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForText("Old 000000", 2)) << Pty->ScreenText();
  std::vector<std::pair<std::string, std::string>> now;
  now.reserve(100);
  for (int i = 0; i < 100; ++i)
    now.emplace_back("NEW" + std::to_string(i), "New " + std::to_string(100 + i));
  WriteCatalogue(now);
  Pty->Send(KeyCtrlPgDn);
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "New 199"; })) << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("NEW99")});
  // The list after the launch is the new reading too.
  EXPECT_TRUE(Pty->WaitForText("New 100", 2)) << Pty->ScreenText();
  EXPECT_EQ(FocusedText(), "New 100");
  EXPECT_EQ(Pty->ScreenText().find("Old "), std::string::npos) << Pty->ScreenText();
  ExitWithF10();
}

// A catalogue rewritten while the rest of the list is read is shown as it
// is now as soon as it has been read again, with no key pressed: the new
// first title focused, and Enter runs it.
TEST_F(TCatalogueReads, ACatalogueRewrittenDuringTheBuildIsShownWithoutAKey) {
  WriteDefaultConfig();
  std::vector<std::pair<std::string, std::string>> old;
  old.reserve(300);
  for (int i = 0; i < 300; ++i)
    old.emplace_back("O" + std::to_string(i), "Old " + std::to_string(100 + i));
  WriteCatalogue(old);
  WriteFile("runs.log", "");
  WriteFile("hold", "");
  TPtyOptions options;
  options.Env = PreloadEnv(HELD_READS_PATH);
  options.Env.push_back("HELD_READS_FILE=" + Dir.Path() + "/games.cat");
  options.Env.push_back("HELD_READS_GATE=" + Dir.Path() + "/hold");
  StartWith(options);
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  Pty->Send("x");
  ASSERT_TRUE(Pty->WaitForText("Old 100", 2)) << Pty->ScreenText();
  // The focus goes back to the first title, as it does for a new pass.
  Pty->Send(std::string(KeyDown) + std::string(KeyDown));
  ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Old 102"; })) << Pty->ScreenText();
  std::vector<std::pair<std::string, std::string>> now;
  now.reserve(100);
  for (int i = 0; i < 100; ++i)
    now.emplace_back("NEW" + std::to_string(i), "New " + std::to_string(100 + i));
  WriteCatalogue(now);
  ASSERT_EQ(std::remove("hold"), 0);
  ASSERT_TRUE(Pty->WaitUntil([&] {
    return FocusedText() == "New 100" && Pty->ScreenText().find("Old ") == std::string::npos;
  })) << Pty->ScreenText();
  EXPECT_TRUE(Pty->WaitForText("New 141")) << Pty->ScreenText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("NEW0")});
  ExitWithF10();
}

}  // namespace
