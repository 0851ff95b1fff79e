#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pty_harness.h"
#include "temp_dir.h"

/// Bytes a terminal sends for the keys these tests press.
inline constexpr std::string_view KeyEnter = "\r";
inline constexpr std::string_view KeyF10 = "\x1b[21~";
inline constexpr std::string_view KeyDown = "\x1b[B";

/// config.ini text: the four values on lines 2, 5, 8 and 11, CR LF ends.
std::string SettingsText(std::string_view program, std::string_view arguments,
                         std::string_view catalogue = "games.cat", std::string_view prefix = "");
/// One catalogue line: the launch name padded to 11 bytes, the title, CR LF.
std::string CatalogueLine(std::string_view launchName, std::string_view title);

/// The environment that preloads `library` (LD_PRELOAD) into a program under
/// test, with a sanitizer's run time allowed to load after it.
std::vector<std::string> PreloadEnv(const std::string& library);

/// A launcher run in a temporary directory of its own, in an 80x25 pty.
/// Children find CHILD_LOG and RECORDER_LOG set to files in that directory.
class TLauncherRun : public ::testing::Test {
 protected:
  /// Starts argv (default: the launcher) in the directory.
  void Start(std::vector<std::string> argv = {LAUNCHER_PATH}, int timeoutMs = 10000);
  /// Starts as `options` say (no Argv: the launcher), in the directory and
  /// with the logs' variables added to its Env.
  void StartWith(TPtyOptions options);
  /// Starts, ends the key wait and waits for the whole games window.
  void Browse(std::vector<std::string> argv = {LAUNCHER_PATH}, int timeoutMs = 10000);
  /// Browse, started as StartWith does.
  void BrowseWith(TPtyOptions options);
  /// Ends the key wait and waits for the whole games window.
  void WaitForTheGamesWindow();
  /// Waits until the games window has been drawn again after output offset
  /// `after` and stands on the screen.
  bool WaitForList(std::size_t after);
  /// Waits until the program has written `text` after output offset `after`.
  bool WaitForOutput(std::string_view text, std::size_t after);

  /// Waits until process `pid` has a file called `name` open.
  bool WaitForOpenFile(pid_t pid, std::string_view name);

  /// Raw input, no output processing, mouse tracking and bracketed paste.
  void ExpectOwnModes() const;
  /// The terminal's modes as they were at the start (line editing, echo and
  /// signals back), mouse tracking and bracketed paste off, and the rest as
  /// from the shell.
  void ExpectGivenBack() const;
  /// The terminal as a program started from the shell finds it, in the
  /// emulator's own state: normal cursor keys and keypad, no mouse or focus
  /// reports, the cursor shown, the default pen, G0 and G1 ASCII; and
  /// meta-sends-escape, the user's, never touched.
  void ExpectAsFromTheShell() const;
  /// What the launcher leaves the shell at an end or a stop, with the game
  /// stopped or gone: the shell's line `text` at column 1 of a line below
  /// the picture (written on the bottom row, then scrolled up by its own
  /// line end), in the default colours, a visible cursor on the row below;
  /// waits for the line's end first.
  void ExpectShellLineBelowThePicture(const std::string& text, const std::string& when) const;
  /// F10 ends the launcher with status 0 and the terminal given back.
  void ExitWithF10();

  /// The log a child program appended to, in the run's directory.
  std::string Log(std::string_view name) const;
  /// The pid a helper wrote to a file in the run's directory (job.pid from
  /// the job shell, child.pid from the rough child).
  pid_t PidIn(std::string_view name) const;
  /// Focuses entry `index` from the first, starts it and waits for the
  /// rough child's "CHILD <how> READY".
  void StartRoughChild(int index, const std::string& how);

  TTempDir Dir;
  std::unique_ptr<TPtyHarness> Pty;
};
