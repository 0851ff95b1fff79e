/*
 * Runs the launcher on catalogues and a configuration of extreme content or size and checks that
 * it still lists, starts an entry and ends. The generators build the bytes, and each test writes
 * its files before the launcher starts. ShowAndLaunch then drives one whole run and tells from
 * runs.log whether the entry ran.
 */
#include <cstdio>
#include <random>
#include <string>

#include "launcher_run.h"

namespace {

// The fixed seed gives the same bytes on each run, so a failure repeats.
std::string RandomBytes(std::size_t count) {
  std::mt19937 engine(1234);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
  return bytes;
}

std::string HighBytes() {
  std::string lines;
  // The counter is an int so that it can reach 256 and end the loop.
  for (int byte = 128; byte < 256; ++byte)
    lines += CatalogueLine("HIGH", std::string(3, static_cast<char>(byte)));
  return lines;
}

std::string MillionLines() {
  std::string lines;
  // A line takes 11 + 13 + 2 = 26 bytes, so a million need 26,000,000 and the string never
  // regrows.
  lines.reserve(30'000'000);
  char title[16];
  for (int i = 0; i < 1'000'000; ++i) {
    std::snprintf(title, sizeof title, "Title %07d", i);
    lines += CatalogueLine("MANY", title);
  }
  return lines;
}

class THostileFiles : public TLauncherRun {
 protected:
  // Starts the launcher on the files, waits for the list with its first
  // entry focused, starts that entry and ends with F10.
  void ShowAndLaunch(const std::string& what) {
    ASSERT_NO_FATAL_FAILURE(Browse({LAUNCHER_PATH}, 60000)) << what;
    EXPECT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(2, 2).Bg == 2 && Pty->Cell(2, 2).Fg == 15; }))
        << what << "\n"
        << Pty->ScreenText();
    std::size_t before = Pty->Output().size();
    Pty->Send(KeyEnter);
    EXPECT_TRUE(WaitForList(before)) << what;
    EXPECT_NE(Log("runs.log"), "") << what << ": the first title ran nothing";
    ASSERT_NO_FATAL_FAILURE(ExitWithF10()) << what;
  }
};

TEST_F(THostileFiles, CataloguesOfAnyBytesAreListed) {
  struct TCase {
    std::string What;
    std::string Catalogue;
  } cases[] = {
      {"random binary bytes", RandomBytes(256 * 1024)},
      {"NUL bytes", CatalogueLine("NUL", std::string("\0A\0", 3)) + std::string(300, '\0')},
      {"bytes 128 to 255", HighBytes()},
      {"a single line of 1 MB", "ONE_LINE   " + std::string(1 << 20, 'x')},
      {"1,000,000 lines", MillionLines()},
  };
  for (const TCase& c : cases) {
    WriteFile("config.ini", SettingsText(RECORDER_PATH, ""));
    WriteFile("games.cat", c.Catalogue);
    // The cases share one directory: without this, an earlier case's entry would pass for this
    // one's.
    WriteFile("runs.log", "");
    ASSERT_NO_FATAL_FAILURE(ShowAndLaunch(c.What));
  }
}

TEST_F(THostileFiles, LastOfAMillionTitlesIsReached) {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, ""));
  WriteFile("games.cat", MillionLines());
  ASSERT_NO_FATAL_FAILURE(Browse({LAUNCHER_PATH}, 60000));
  Pty->Send("\x1b[6;5~");  // Ctrl+PgDn
  EXPECT_TRUE(Pty->WaitForText("Title 0999999")) << Pty->ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
}

// A 10 MB first line of config.ini is read past whole: the values after it
// still count.
TEST_F(THostileFiles, TenMegabyteConfigurationIsRead) {
  WriteFile("config.ini",
            std::string(10 << 20, '#') + SettingsText(RECORDER_PATH, "", "games.cat"));
  WriteFile("games.cat", CatalogueLine("G1", "Game"));
  ASSERT_NO_FATAL_FAILURE(ShowAndLaunch("10 MB config.ini"));
}

}  // namespace
