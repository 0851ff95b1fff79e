#include <random>
#include <string>

#include "launcher_run.h"

namespace {

// Bytes of a fixed-seed engine, the same on every platform. They include
// Ctrl+S: typed during a launch, while the terminal is the child's with
// XON/XOFF on, it can stop output past the switch back to raw mode.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
  return bytes;
}

using THostileInput = TLauncherRun;

// Random keys, broken sequences and mouse reports, with launches of a
// program that cannot start on every Enter: the launcher still answers F10.
TEST_F(THostileInput, RandomTerminalBytesLeaveTheLauncherAnsweringF10) {
  WriteFile("config.ini", SettingsText("/nonexistent/game", "-x"));
  std::string catalogue;
  for (int i = 0; i < 100; ++i)
    catalogue += CatalogueLine("G" + std::to_string(i), "Game " + std::to_string(i));
  WriteFile("games.cat", catalogue);
  ASSERT_NO_FATAL_FAILURE(Browse());
  std::string bytes = RandomBytes(100000, 20240611);
  for (std::size_t at = 0; at < bytes.size(); at += 4096) {
    Pty->Send(std::string_view(bytes).substr(at, 4096));
    ASSERT_FALSE(Pty->Exited()) << "ended after " << at << " bytes with status "
                                << Pty->ExitStatus();
  }
  // A user lets go of the mouse buttons that the bytes left held down (a
  // drag of the window takes no keys).
  for (int button = 0; button < 3; ++button) Pty->Send(TPtyHarness::MouseRelease(0, 0, button));
  ASSERT_NO_FATAL_FAILURE(ExitWithF10());
  // The Enters among the bytes did launch: one echo each.
  EXPECT_NE(Pty->Output().find("/nonexistent/game"), std::string::npos);
}

}  // namespace
