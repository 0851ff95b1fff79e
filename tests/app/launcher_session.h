#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pty_harness.h"
#include "temp_dir.h"

/// Bytes a terminal sends for the keys the tests press.
namespace Keys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view F10 = "\x1b[21~";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view AltG = "\x1bg";
}  // namespace Keys

/// Titles "Title 00", "Title 01", ... in catalogue order and sorted alike.
std::string NumberedTitle(int index);

/// A launcher run in its own temporary directory: config.ini, a catalogue
/// and the recorder as ExecProgram, whose runs land in runs.log there.
class TLauncherSession : public ::testing::Test {
 protected:
  /// config.ini with the four values on lines 2, 5, 8 and 11, CR LF ends.
  void WriteConfig(std::string_view prefix, std::string_view program, std::string_view arguments,
                   std::string_view catalogue);
  /// The default settings: prefix "G:", the recorder, arguments "-x  /y",
  /// catalogue games.cat.
  void WriteDefaultConfig();
  /// The catalogue games.cat: each line is an 11-byte launch name and a
  /// title, joined with CR LF.
  void WriteCatalogue(const std::vector<std::pair<std::string, std::string>>& entries);
  /// A catalogue of `count` numbered titles, launch names N00, N01, ...
  void WriteNumberedCatalogue(int count);

  /// Starts the launcher (or argv) in the directory, 80x25.
  void Start(std::vector<std::string> argv = {LAUNCHER_PATH});
  /// Starts and waits for the key wait's screen (the status line shown).
  void StartToKeyWait();
  /// Starts, ends the key wait with a key and waits for the games window.
  void StartBrowsing();

  /// The recorder's records, one per run, "[argv0][argv1]...".
  std::vector<std::string> Runs() const;
  /// Waits until at least `count` runs are recorded and the launcher has
  /// drawn again after the last one.
  bool WaitForRuns(std::size_t count);
  /// The recorder record of a run for a launch name, with default settings.
  static std::string RunOf(std::string_view launchName);

  /// Row y from column x, `length` cells.
  std::string Text(int x, int y, int length) const;
  void ExpectCell(int x, int y, char32_t c, int fg, int bg) const;
  /// Foreground + 16 * background of a cell, as a PC attribute.
  int Attr(int x, int y) const;
  /// The text of the focused entry (white on green), empty if none.
  std::string FocusedText() const;

  /// F10 ends the launcher with status 0.
  void ExitWithF10();

  TTempDir Dir;
  std::unique_ptr<TPtyHarness> Pty;
};
