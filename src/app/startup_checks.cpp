#include "app/startup_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "runtime/console.h"
#include "runtime/ends.h"

void OpenConsoleTerminal() {
  int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) {
    static constexpr std::string_view Message = "launcher: no terminal (/dev/tty cannot be opened)\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, Message.data(), Message.size());
    Terminate(1);
  }
  Console::SetOutput(tty);
}

void StartUpErrorReport(std::initializer_list<std::string_view> message) {
  Console::TextMode();
  Console::SetTextColor(12);
  Console::SetTextBackground(0);
  for (std::string_view part : message) Console::Write(part);
  Console::WriteLn();
  Terminate(0);
}

void CheckStartUpFiles() {
  if (!ReadSettings(LauncherSettings)) StartUpErrorReport({"Config.ini Not found!"});
  // The message shows the whole name as read; the open uses its first 79 bytes.
  CatalogueFile.Assign(LauncherSettings.CatalogueName.View());
  if (CatalogueFile.Reset() != 0)
    StartUpErrorReport({"File ", LauncherSettings.CatalogueName.View(), " Not found!"});
}
