#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher_run.h"

/// Bytes a terminal sends for the further keys these tests press.
inline constexpr std::string_view KeyEsc = "\x1b";
inline constexpr std::string_view KeyTab = "\t";
inline constexpr std::string_view KeyShiftTab = "\x1b[Z";
inline constexpr std::string_view KeyRight = "\x1b[C";
inline constexpr std::string_view KeyEnd = "\x1b[F";
inline constexpr std::string_view KeyCtrlPgUp = "\x1b[5;5~";
inline constexpr std::string_view KeyAltG = "\x1bg";

/// Titles "Title 00", "Title 01", ... in catalogue order and sorted alike.
std::string NumberedTitle(int index);

/// A launcher run with the recorder as ExecProgram, and readings of the
/// screen in the launcher's terms (attributes, the focused entry).
class TLauncherSession : public TLauncherRun {
 protected:
  /// The default settings: prefix "G:", the recorder, arguments "-x  /y",
  /// catalogue games.cat.
  void WriteDefaultConfig();
  /// games.cat from (launch name, title) pairs.
  void WriteCatalogue(const std::vector<std::pair<std::string, std::string>>& entries);
  /// A catalogue of `count` numbered titles, launch names N00, N01, ...
  void WriteNumberedCatalogue(int count);

  /// Starts and waits for the key wait's screen (menu bar and status line).
  void StartToKeyWait();

  /// The recorder's records, one per run, "[argv0][argv1]...".
  std::vector<std::string> Runs() const;
  /// Waits until at least `count` runs are recorded and the games window
  /// has been drawn again after them.
  bool WaitForRuns(std::size_t count);
  /// The record of a run for a launch name with the default settings.
  static std::string RunOf(std::string_view launchName);

  /// `length` cells of row y from column x, as UTF-8.
  std::string Text(int x, int y, int length) const;
  void ExpectCell(int x, int y, char32_t c, int fg, int bg) const;
  /// A cell's colours as a PC attribute (background in the high nibble).
  int Attr(int x, int y) const;
  /// The text of the entry drawn in the focused colour, empty if none.
  std::string FocusedText() const;
  /// The Games drop-down stands open under the bar / the list shows there
  /// (numbered titles).
  bool MenuOpen() const { return Text(0, 2, 21) == "│  Game Launcher 1.0 "; }
  bool MenuClosed() const { return Text(0, 2, 9) == "║ Title 0"; }
};
