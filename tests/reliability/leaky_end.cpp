// Loses one block and ends through Terminate: a sanitizer build must report
// the leak.
#include "runtime/ends/ends.h"

int* Lost;

int main() {
  Lost = new int[16];
  Lost = nullptr;
  Terminate(0);
}
