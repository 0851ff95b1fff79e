// Loads the titles of the catalogue that config.ini in the current directory
// names, as the browse loop does, waits for the whole list and prints the
// count, the peak memory and the resident memory then, both in KiB.
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"

namespace {
long StatusKib(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kib = -1;
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, field, std::strlen(field)) == 0)
      kib = std::atol(line + std::strlen(field));
  if (status != nullptr) std::fclose(status);
  return kib;
}
}  // namespace

int main() {
  LoadTitles();
  std::size_t count = GameTitles->Count();
  std::printf("%zu %ld %ld\n", count, StatusKib("VmHWM:"), StatusKib("VmRSS:"));
  return 0;
}
