#include "app/startup_checks.h"
#include "runtime/ends.h"

int main() {
  InstallRunTime();
  OpenConsoleTerminal();
  CheckStartUpFiles();
  Terminate(0);
}
