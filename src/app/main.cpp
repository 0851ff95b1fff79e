// The launcher's entry: answers --help, --version and --check without the
// terminal; otherwise brings up the terminal and the application, checks
// the two files, waits for one key and hands over to the browse loop.
#include "app/command_line.h"
#include "app/launcher_app.h"
#include "app/startup_checks.h"
#include "runtime/ends/ends.h"
#include "runtime/files/read_watch.h"
#include "terminal/key_codes.h"
#include "terminal/key_wait.h"
#include "terminal/terminal_platform.h"

namespace {

// While a file is read, F10 ends the launcher as it does from the list;
// other keys wait as type-ahead.
void EndOnF10(void* platform) {
  auto* terminal = static_cast<TTerminalPlatform*>(platform);
  if (!terminal->TypedAhead(kbF10)) return;
  terminal->Flush();
  Terminate(0);
}

}  // namespace

int main(int argc, char** argv) {
  InstallRunTime();
  if (std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  TTerminalPlatform platform;
  // The application lives until the process ends; no end runs its Done.
  auto* app = new TLauncherApp(platform);
  app->Init();
  SetReadWatch(EndOnF10, &platform);
  // A second status line takes over the key bindings; the first stays shown.
  app->InitStatusLine();
  CheckStartUpFiles();
  WaitForKey(platform);
  // A second menu bar that is never shown.
  app->InitMenuBar();
  app->Run();
}
