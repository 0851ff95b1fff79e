#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "launcher_session.h"

namespace {

constexpr std::string_view KeyCtrlPgDn = "\x1b[6;5~";

class TCatalogueReads : public TLauncherSession {
 protected:
  // Shows the first page of a catalogue of `lines` titles "Old 000000",
  // "Old 000001", ... whose whole list takes a while to build.
  void ShowOldTitles(int lines) {
    WriteDefaultConfig();
    std::string old;
    for (int i = 0; i < lines; ++i) {
      std::string number = std::to_string(1000000 + i).substr(1);
      old += CatalogueLine("O" + number, "Old " + number);
    }
    WriteFile("games.cat", old);
    WriteFile("runs.log", "");
    ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText("Old 000000", 2)) << Pty->ScreenText();
  }
};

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
// end, while a file without end is read, while config.ini or the catalogue
// is a FIFO that no writer has opened, and while a silent pipe is read
// through resizes; keys typed meanwhile change nothing.
TEST_F(TCatalogueReads, F10EndsTheLauncherWhileAReadNeverEndsOrWaits) {
  WriteNumberedCatalogue(3);
  enum TConfig { Written, Zeros, Fifo };
  struct {
    const char* What;
    TConfig Config;
    const char* CatalogueName;
    const char* Command;
    bool Resized;
  } reads[] = {
      {"config.ini is /dev/zero", Zeros, "games.cat", "exec \"$0\"", false},
      {"the catalogue is /dev/zero", Written, "/dev/zero", "exec \"$0\"", false},
      {"yes on standard input", Written, "", "yes | \"$0\"", false},
      {"config.ini is a FIFO without a writer", Fifo, "games.cat", "exec \"$0\"", false},
      {"the catalogue is a FIFO without a writer", Written, "games.fifo", "exec \"$0\"", false},
      // Standard input is a FIFO that only the launcher itself has open for
      // writing: it never says a thing.
      {"a silent pipe on standard input, resized", Written, "", "exec \"$0\" 0<>games.fifo", true},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.What);
    std::remove("config.ini");
    std::remove("games.fifo");
    ASSERT_EQ(mkfifo("games.fifo", 0600), 0);
    if (read.Config == Zeros)
      ASSERT_EQ(symlink("/dev/zero", "config.ini"), 0);
    else if (read.Config == Fifo)
      ASSERT_EQ(mkfifo("config.ini", 0600), 0);
    else
      WriteFile("config.ini", SettingsText(RECORDER_PATH, "", read.CatalogueName));
    Start({"/bin/sh", "-c", read.Command, LAUNCHER_PATH});
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    // Past the key wait, into the load, or typed ahead while start-up reads.
    if (read.Config != Zeros) Pty->Send("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (read.Resized) {
      for (int cols : {100, 60, 80}) {
        Pty->Resize(cols, 25);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    Pty->Send(std::string(KeyDown) + "a");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Pty->Exited());
    ExitWithF10();
  }
}

// A launch's scan is a read like any other: with the catalogue turned into
// an endless file, or a FIFO that no writer opens, after the list was made,
// F10 still ends the launcher.
TEST_F(TCatalogueReads, F10EndsTheLauncherDuringALaunchsEndlessScan) {
  WriteDefaultConfig();
  struct {
    const char* What;
    void (*Replace)();
  } replacements[] = {
      {"/dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "games.cat"), 0); }},
      {"a FIFO without a writer", [] { ASSERT_EQ(mkfifo("games.cat", 0600), 0); }},
  };
  for (const auto& replacement : replacements) {
    SCOPED_TRACE(replacement.What);
    std::remove("games.cat");
    WriteNumberedCatalogue(3);
    ASSERT_NO_FATAL_FAILURE(StartToKeyWait());
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText("Title 00", 2)) << Pty->ScreenText();
    ASSERT_EQ(std::remove("games.cat"), 0);
    ASSERT_NO_FATAL_FAILURE(replacement.Replace());
    Pty->Send(KeyEnter);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(Pty->Exited());
    ExitWithF10();
  }
}

// The list is one reading of the catalogue: rewritten while the rest of the
// list is read, the catalogue is read again, and once the list is needed
// whole it shows the new file, and what is focused is what Enter runs.
TEST_F(TCatalogueReads, ACatalogueRewrittenDuringTheBuildIsShownAndLaunchedAsItIsNow) {
  ASSERT_NO_FATAL_FAILURE(ShowOldTitles(200000));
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

// A catalogue changed while the rest of the list is read is shown as it is
// now as soon as it has been read again, with no key pressed: the new first
// title focused, and Enter runs it. A change is the file written in place,
// a new file renamed over it, or its symlink pointed at another file.
TEST_F(TCatalogueReads, ACatalogueChangedDuringTheBuildIsShownWithoutAKey) {
  WriteDefaultConfig();
  std::string old, now;
  for (int i = 0; i < 300; ++i)
    old += CatalogueLine("O" + std::to_string(i), "Old " + std::to_string(100 + i));
  for (int i = 0; i < 100; ++i)
    now += CatalogueLine("NEW" + std::to_string(i), "New " + std::to_string(100 + i));
  struct {
    const char* What;
    bool Linked;  // games.cat a symlink to old.cat
    void (*Change)(const std::string& now);
  } changes[] = {
      {"written in place", false, [](const std::string& now) { WriteFile("games.cat", now); }},
      {"a new file renamed over it", false,
       [](const std::string& now) {
         WriteFile("new.cat", now);
         ASSERT_EQ(std::rename("new.cat", "games.cat"), 0);
       }},
      {"its symlink pointed elsewhere", true,
       [](const std::string& now) {
         WriteFile("new.cat", now);
         ASSERT_EQ(symlink("new.cat", "link"), 0);
         ASSERT_EQ(std::rename("link", "games.cat"), 0);
       }},
  };
  TPtyOptions options;
  options.Env = PreloadEnv(HELD_READS_PATH);
  options.Env.push_back("HELD_READS_FILE=" + Dir.Path() + "/games.cat");
  options.Env.push_back("HELD_READS_GATE=" + Dir.Path() + "/hold");
  for (const auto& change : changes) {
    SCOPED_TRACE(change.What);
    std::remove("games.cat");
    WriteFile(change.Linked ? "old.cat" : "games.cat", old);
    if (change.Linked) {
      ASSERT_EQ(symlink("old.cat", "games.cat"), 0);
    }
    WriteFile("runs.log", "");
    WriteFile("hold", "");
    StartWith(options);
    ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
    Pty->Send("x");
    ASSERT_TRUE(Pty->WaitForText("Old 100", 2)) << Pty->ScreenText();
    // The focus goes back to the first title, as it does for a new pass.
    Pty->Send(std::string(KeyDown) + std::string(KeyDown));
    ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "Old 102"; })) << Pty->ScreenText();
    ASSERT_NO_FATAL_FAILURE(change.Change(now));
    ASSERT_EQ(std::remove("hold"), 0);
    ASSERT_TRUE(Pty->WaitUntil([&] {
      return FocusedText() == "New 100" && Pty->ScreenText().find("Old ") == std::string::npos;
    })) << Pty->ScreenText();
    EXPECT_TRUE(Pty->WaitForText("New 141")) << Pty->ScreenText();
    Pty->Send(KeyDown);
    ASSERT_TRUE(Pty->WaitUntil([&] { return FocusedText() == "New 101"; })) << Pty->ScreenText();
    Pty->Send(KeyEnter);
    ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
    EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("NEW1")});
    ExitWithF10();
  }
}

// A catalogue that keeps growing still gives a whole list: it is read a few
// times, then the last reading completed is kept. Its last title is
// focused, and Enter runs that title's line.
TEST_F(TCatalogueReads, ACatalogueAppendedToAllTheTimeReachesItsWholeList) {
  ASSERT_NO_FATAL_FAILURE(ShowOldTitles(600000));
  std::atomic<bool> stop{false};
  std::thread appender([&] {
    std::FILE* file = std::fopen("games.cat", "ab");
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 10000; !stop && std::chrono::steady_clock::now() < giveUp; ++i) {
      std::string number = std::to_string(i);
      std::fputs(CatalogueLine("Z" + number, "Zz " + number).c_str(), file);
      std::fflush(file);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fclose(file);
  });
  Pty->Send(KeyCtrlPgDn);
  bool whole = Pty->WaitUntil([&] { return FocusedText().rfind("Zz ", 0) == 0; }, 15000);
  stop = true;
  appender.join();
  ASSERT_TRUE(whole) << Pty->ScreenText();
  std::string focused = FocusedText();
  Pty->Send(KeyEnter);
  ASSERT_TRUE(WaitForRuns(1)) << Pty->ScreenText();
  EXPECT_EQ(Runs(), std::vector<std::string>{RunOf("Z" + focused.substr(3))});
  ExitWithF10();
}

}  // namespace
