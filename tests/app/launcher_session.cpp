/*
 * Sets up the launcher's input and turns its effects into values a test can compare. The Write
 * methods put config.ini and games.cat in place and have to run before the launcher starts, as it
 * reads them. Runs and WaitForRuns work from the recorder's log, while Text, Attr and FocusedText
 * read cells of the emulated screen. RunOf has the default arguments and prefix built in, so its
 * records match only runs made with the settings of WriteDefaultConfig.
 */
#include "launcher_session.h"

#include <cstdio>

#include "utf8_append.h"

std::string NumberedTitle(int index) {
  char title[24];
  std::snprintf(title, sizeof title, "Title %02d", index);
  return title;
}

void TLauncherSession::WriteDefaultConfig() {
  WriteFile("config.ini", SettingsText(RECORDER_PATH, "-x  /y", "games.cat", "G:"));
}

void TLauncherSession::WriteCatalogue(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text;
  for (const auto& [name, title] : entries) text += CatalogueLine(name, title);
  WriteFile("games.cat", text);
}

void TLauncherSession::WriteNumberedCatalogue(int count) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(count);
  // The substr(6) skips "Title ", so index 7 gives the pair N07 and Title 07.
  for (int i = 0; i < count; ++i)
    entries.emplace_back("N" + NumberedTitle(i).substr(6), NumberedTitle(i));
  WriteCatalogue(entries);
}

void TLauncherSession::StartToKeyWait() {
  Start();
  ASSERT_TRUE(Pty->WaitForText("F10 Exit  Enter Start game", 24)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitForText("Games", 0)) << Pty->ScreenText();
}

std::vector<std::string> TLauncherSession::Runs() const {
  std::string log = Log("runs.log");
  std::vector<std::string> runs;
  // A record counts once its newline is in the log, so a last line still being written is left
  // out.
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos;
       start = end + 1)
    runs.push_back(log.substr(start, end - start));
  return runs;
}

bool TLauncherSession::WaitForRuns(std::size_t count) {
  // The frame's title is sent again when the list comes back, wherever the
  // window stands.
  std::size_t before = Pty->Output().size();
  // A redraw that arrives while the log is polled counts too, since `before` was taken first.
  return Pty->WaitUntil([&] { return Runs().size() >= count; }) &&
         Pty->WaitUntil([&] { return Pty->Output().find(" GAMES ", before) != std::string::npos; });
}

std::string TLauncherSession::RunOf(std::string_view launchName) {
  std::string name(launchName);
  return std::string("[") + RECORDER_PATH + "][-x][/y][G:" + name + "]";
}

std::string TLauncherSession::Text(int x, int y, int length) const {
  std::string text;
  for (int i = x; i < x + length; ++i) AppendUtf8(text, Pty->Cell(i, y).Char);
  return text;
}

void TLauncherSession::ExpectCell(int x, int y, char32_t c, int fg, int bg) const {
  TPtyCell cell = Pty->Cell(x, y);
  EXPECT_EQ(cell.Char, c) << "cell " << x << "," << y << "\n" << Pty->ScreenText();
  EXPECT_EQ(cell.Fg, fg) << "cell " << x << "," << y;
  EXPECT_EQ(cell.Bg, bg) << "cell " << x << "," << y;
}

int TLauncherSession::Attr(int x, int y) const {
  TPtyCell cell = Pty->Cell(x, y);
  // White on green, 15 and 2, gives 15 + 16 * 2 = 0x2F, the colour FocusedText looks for.
  return cell.Fg + 16 * cell.Bg;
}

std::string TLauncherSession::FocusedText() const {
  for (int y = 2; y <= 22; ++y) {
    std::string text;
    for (int x = 1; x < 79; ++x)
      if (Attr(x, y) == 0x2F) AppendUtf8(text, Pty->Cell(x, y).Char);
    if (!text.empty()) {
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    }
  }
  return "";
}
