#pragma once

#include <cstdint>

#include "views/program.h"

/// The launcher's own commands.
enum : std::uint16_t {
  cmExitLauncher = 32,
  cmStartGame = 203,
};

/// The application: a Games menu, the status line with F10 and Enter, and
/// the browse loop as its Run.
class TLauncherApp : public TApplication {
 public:
  using TApplication::TApplication;

  void InitMenuBar() override;
  void InitStatusLine() override;
  /// cmStartGame starts the captured title's games; cmExitLauncher ends the
  /// process with status 0; other commands are left alone.
  void HandleEvent(TEvent& event) override;
  /// A new reading of the catalogue, once its first titles are in, is shown
  /// by every list of it (cmListReadAgain).
  void Idle() override;
  [[noreturn]] void Run() override;
  void Done() override;
};
