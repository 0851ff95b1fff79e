/*
 * A soak run starts the launcher below the job shell, queues ten thousand launches of a trivial
 * program and measures how much resident memory they cost. The fixture keeps running totals of
 * launches asked for and echoes seen, so each batch continues the scan where the last one stopped.
 * Afterwards every navigation step is checked by reading the focused title off the emulated
 * screen.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "launcher_run.h"

namespace {

// The resident set of a process in bytes, from /proc/<pid>/status.
long ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  // Also the result when the process has gone and its status file cannot be opened.
  return -1;
}

// The zero padding makes byte order equal number order, so index 7 ("Game 07") stands before index
// 10 in the sorted list.
std::string Numbered(int index) {
  char title[16];
  std::snprintf(title, sizeof title, "Game %02d", index);
  return title;
}

class TSoak : public TLauncherRun {
 protected:
  // Types `count` Enters ahead and waits until the launches they start have
  // all been echoed (the echo starts with the program's path).
  void Launch(int count) {
    for (int i = 0; i < count; ++i) Pty->Send(KeyEnter);
    Echoes += count;
    ASSERT_TRUE(Pty->WaitUntil([&] {
      // The condition runs again and again on a growing output, so Seen moves past each echo found
      // and none is counted twice. An echo that has arrived only in part is found whole on a later
      // pass.
      for (std::size_t at; (at = Pty->Output().find("/bin/true", Seen)) != std::string::npos;
           Seen = at + 1)
        ++Echoed;
      return Echoed >= Echoes;
    })) << Echoed
        << " of " << Echoes << " launches";
    ASSERT_TRUE(WaitForList(Seen)) << Pty->ScreenText();
  }
  // The text in the focused colour (white on green), blanks trimmed.
  std::string FocusedTitle() const {
    std::string text;
    for (int y = 2; y <= 22; ++y)
      for (int x = 1; x < 79; ++x)
        if (Pty->Cell(x, y).Bg == 2 && Pty->Cell(x, y).Fg == 15)
          text += static_cast<char>(Pty->Cell(x, y).Char);
    // With nothing focused the first erase empties the text, and the second then starts at npos +
    // 1, which is 0, so the result is an empty string.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  long Echoes = 0;
  long Echoed = 0;
  std::size_t Seen = 0;
};

TEST_F(TSoak, TenThousandLaunchesGrowOnlyByTheListsAndLeaveEveryKeyWorking) {
  WriteFile("config.ini", SettingsText("/bin/true", ""));
  std::string catalogue;
  for (int i = 0; i < 50; ++i) catalogue += CatalogueLine("G" + std::to_string(i), Numbered(i));
  WriteFile("games.cat", catalogue);
  ASSERT_NO_FATAL_FAILURE(Browse({JOB_SHELL_PATH, LAUNCHER_PATH}, 60000));
  pid_t launcher = static_cast<pid_t>(std::stoi(Log("job.pid")));

  ASSERT_NO_FATAL_FAILURE(Launch(100));
  long early = ResidentBytes(launcher);
  // Runs 99 batches of 100, the 9900 launches that the growth is divided by; the first 100 only
  // warm the process up.
  for (int done = 100; done < 10000; done += 100) ASSERT_NO_FATAL_FAILURE(Launch(100));
  long late = ResidentBytes(launcher);
  double perLaunch = static_cast<double>(late - early) / 9900;
  std::printf("VmRSS %ld bytes after 100 launches, %ld after 10000: %.1f bytes per launch\n", early,
              late, perLaunch);
  EXPECT_LT(perLaunch, 1024);

  // Every key of the list, the mouse and Enter still act on the newest list.
  struct TStep {
    std::string Bytes;
    int Focus;
  } steps[] = {
      {"\x1b[B", 1},
      {"\x1b[C", 22},
      {"\x1b[D", 1},
      {"\x1b[F", 41},
      {"\x1b[6;5~", 49},
      {"\x1b[H", 21},
      {"\x1b[A", 20},
      {"\x1b[5;5~", 0},
      {"\x1b[6~", 42},
      {"\x1b[5~", 0},
      {"\x04", 21},
      {"\x13", 0},
      {TPtyHarness::MousePress(42, 3) + TPtyHarness::MouseRelease(42, 3), 22},
  };
  // The order matters, since each step starts from the focus the one before left. A column holds
  // 21 rows, so Right takes 1 to 22.
  for (const TStep& step : steps) {
    Pty->Send(step.Bytes);
    EXPECT_TRUE(Pty->WaitUntil([&] { return FocusedTitle() == Numbered(step.Focus); }))
        << "expected " << Numbered(step.Focus) << ", focused " << FocusedTitle();
  }
  ASSERT_NO_FATAL_FAILURE(Launch(1));
  EXPECT_EQ(FocusedTitle(), Numbered(0));
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

}  // namespace
