#include "launcher_run.h"

#include <fcntl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string SettingsText(std::string_view program, std::string_view arguments,
                         std::string_view catalogue, std::string_view prefix) {
  std::string lines[12];
  lines[1] = prefix;
  lines[4] = program;
  lines[7] = arguments;
  lines[10] = catalogue;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string CatalogueLine(std::string_view launchName, std::string_view title) {
  std::string line(launchName);
  // This pads or cuts: "crash" gets six spaces, and a name over 11 bytes loses its end, so the
  // title starts at the same column.
  line.resize(11, ' ');
  return line.append(title).append("\r\n");
}

std::vector<std::string> PreloadEnv(const std::string& library) {
  // A sanitizer's run time loads after the preloaded library, which it
  // would otherwise refuse.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  return {"LD_PRELOAD=" + library, std::string("ASAN_OPTIONS=") +
                                       (sanitizer ? sanitizer + std::string(":") : "") +
                                       "verify_asan_link_order=0"};
}

void TLauncherRun::Start(std::vector<std::string> argv, int timeoutMs) {
  TPtyOptions options;
  options.Argv = std::move(argv);
  options.TimeoutMs = timeoutMs;
  StartWith(std::move(options));
}

// The sweep ignores fcntl's failure on numbers that are not open. The flag closes a descriptor
// only at exec, so the test keeps its own.
void TLauncherRun::StartWith(TPtyOptions options) {
  // Descriptors the test itself inherited are not the launcher's: keep them
  // from it, so that a child's list shows only what the launcher leaks.
  for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (options.Argv.empty()) options.Argv = {LAUNCHER_PATH};
  options.WorkDir = Dir.Path();
  options.Env.push_back("CHILD_LOG=" + Dir.Path() + "/child.log");
  options.Env.push_back("RECORDER_LOG=" + Dir.Path() + "/runs.log");
  // A test may start several runs in turn: the assignment destroys the previous harness once the
  // new one exists.
  Pty = std::make_unique<TPtyHarness>(options);
}

void TLauncherRun::Browse(std::vector<std::string> argv, int timeoutMs) {
  Start(std::move(argv), timeoutMs);
  WaitForTheGamesWindow();
}

void TLauncherRun::BrowseWith(TPtyOptions options) {
  StartWith(std::move(options));
  WaitForTheGamesWindow();
}

void TLauncherRun::WaitForTheGamesWindow() {
  ASSERT_TRUE(Pty->WaitForText("F10 Exit", 24)) << Pty->ScreenText();
  Pty->Send("x");
  // The window's top and, as it may come in several reads, its bottom.
  ASSERT_TRUE(Pty->WaitForText(" GAMES ", 1)) << Pty->ScreenText();
  ASSERT_TRUE(Pty->WaitUntil([&] { return Pty->Cell(0, 23).Char == U'\u255A'; }))
      << Pty->ScreenText();
}

bool TLauncherRun::WaitForList(std::size_t after) {
  return Pty->WaitUntil([&] {
    // Both are needed: the screen alone may still show the old list, and the output alone may have
    // been overwritten since.
    return Pty->Output().find(" GAMES ", after) != std::string::npos &&
           Pty->RowText(1).find(" GAMES ") != std::string::npos;
  });
}

bool TLauncherRun::WaitForOutput(std::string_view text, std::size_t after) {
  return Pty->WaitUntil([&] { return Pty->Output().find(text, after) != std::string::npos; });
}

bool TLauncherRun::WaitForOpenFile(pid_t pid, std::string_view name) {
  std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
  return Pty->WaitUntil([&] {
    // With an error code, a directory that cannot be opened gives no entries and a link that has
    // vanished gives an empty path, so the wait tries again instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error))
      if (std::filesystem::read_symlink(entry.path(), error).filename() == name) return true;
    return false;
  });
}

void TLauncherRun::ExpectOwnModes() const {
  termios modes = Pty->Modes();
  // The mask is zero only when all three flags are clear, so one check covers them.
  EXPECT_FALSE(modes.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(modes.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(modes.c_oflag & OPOST);
  for (int mode : {1000, 1002, 1006, 2004}) EXPECT_TRUE(Pty->PrivateMode(mode)) << "mode " << mode;
}

void TLauncherRun::ExpectGivenBack() const {
  termios modes = Pty->Modes();
  // Each flag has its own check, as a joint mask would be true with just one of them set.
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_TRUE(modes.c_oflag & OPOST);
  for (int mode : {1000, 1002, 1006, 2004}) EXPECT_FALSE(Pty->PrivateMode(mode)) << "mode " << mode;
  // All of them, as `stty -g` would tell.
  termios start = Pty->StartModes();
  EXPECT_EQ(modes.c_iflag, start.c_iflag);
  EXPECT_EQ(modes.c_oflag, start.c_oflag);
  EXPECT_EQ(modes.c_cflag, start.c_cflag);
  EXPECT_EQ(modes.c_lflag, start.c_lflag);
  EXPECT_EQ(std::memcmp(modes.c_cc, start.c_cc, sizeof modes.c_cc), 0);
  ExpectAsFromTheShell();
}

void TLauncherRun::ExpectAsFromTheShell() const {
  // With application cursor keys left on, Up would send ESC O A instead.
  EXPECT_EQ(Pty->SendsForUp(), "\x1b[A") << "normal cursor keys";
  EXPECT_EQ(Pty->SendsForKeypad1(), "1") << "numeric keypad";
  EXPECT_EQ(Pty->MouseMode(), 0) << "no mouse reports";
  EXPECT_EQ(Pty->SendsForFocusIn(), "") << "no focus reports";
  // The modes the emulator does not keep, or merges, in the bytes.
  for (int mode : {9, 1001, 1003, 1004, 1005, 1015, 1016})
    EXPECT_FALSE(Pty->PrivateMode(mode)) << "mode " << mode;
  EXPECT_TRUE(Pty->CursorVisible());
  EXPECT_TRUE(Pty->DefaultPen());
  EXPECT_EQ(Pty->GlyphOf("q"), U'q') << "G0 ASCII";
  // The byte \x0e shifts to G1; with line drawing left there, q would show as a horizontal line.
  EXPECT_EQ(Pty->GlyphOf("\x0eq"), U'q') << "G1 ASCII";
  // The search omits the final letter, so it finds the mode being set or reset, anywhere in the
  // run.
  EXPECT_EQ(Pty->Output().find("\x1b[?1036"), std::string::npos) << "meta-sends-escape touched";
}

void TLauncherRun::ExpectShellLineBelowThePicture(const std::string& text,
                                                  const std::string& when) const {
  // The line's text may come in one read and its end in the next.
  Pty->WaitUntil([&] { return Pty->RowText(23).rfind(text, 0) == 0 && Pty->CursorY() == 24; });
  EXPECT_EQ(Pty->RowText(23).rfind(text, 0), 0u) << when << "\n" << Pty->ScreenText();
  EXPECT_TRUE(Pty->Cell(0, 23).DefaultColours) << when;
  EXPECT_TRUE(Pty->CursorVisible()) << when;
  EXPECT_EQ(Pty->CursorY(), 24) << when;
}

void TLauncherRun::ExitWithF10() {
  Pty->Send(KeyF10);
  // A launcher still running ends the check here, as its status and modes would tell nothing yet.
  ASSERT_TRUE(Pty->WaitForExit()) << Pty->ScreenText();
  EXPECT_EQ(Pty->ExitStatus(), 0);
  ExpectGivenBack();
}

std::string TLauncherRun::Log(std::string_view name) const {
  return ReadFile(Dir.Path() + "/" + std::string(name));
}

pid_t TLauncherRun::PidIn(std::string_view name) const {
  // stoi stops at the line end and throws when there is no number, so the helper must have written
  // its file before this call.
  return static_cast<pid_t>(std::stoi(Log(name)));
}

void TLauncherRun::StartRoughChild(int index, const std::string& how) {
  // Taken before the keys, so that even a child that answers at once is found after it.
  std::size_t start = Pty->Output().size();
  // The count holds only with the focus on the first entry: index 2 sends Down twice.
  for (int i = 0; i < index; ++i) Pty->Send(KeyDown);
  Pty->Send(KeyEnter);
  // The screen may still show an earlier child's line.
  ASSERT_TRUE(WaitForOutput("CHILD " + how + " READY", start)) << Pty->ScreenText();
}
