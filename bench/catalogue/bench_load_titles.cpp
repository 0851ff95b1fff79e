// Loads the titles of the catalogue that config.ini in the current directory
// names, as the browse loop does, and prints the count and the peak memory
// in KiB.
#include <sys/resource.h>

#include <cstdio>

#include "catalogue/catalogue.h"

int main() {
  LoadTitles();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%zu %ld\n", GameTitles->Count(), usage.ru_maxrss);
  return 0;
}
