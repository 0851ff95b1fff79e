// Loaded into a program under test with LD_PRELOAD: reads by position of
// the file named by HELD_READS_FILE wait, from the second one at offset 0
// on, while the file named by HELD_READS_GATE exists. A catalogue read in
// two passes is so held at the start of its second, for as long as the test
// wants.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> ReadsAtStart{0};

bool IsHeldFile(int fd) {
  const char* name = std::getenv("HELD_READS_FILE");
  struct stat file, named;
  return name != nullptr && fstat(fd, &file) == 0 && stat(name, &named) == 0 &&
         file.st_dev == named.st_dev && file.st_ino == named.st_ino;
}

void HoldIfGated(int fd, off_t offset) {
  if (offset != 0 || !IsHeldFile(fd) || ++ReadsAtStart < 2) return;
  const char* gate = std::getenv("HELD_READS_GATE");
  while (gate != nullptr && access(gate, F_OK) == 0) usleep(1000);
}

template <class TRead>
TRead Next(const char* name) {
  return reinterpret_cast<TRead>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  HoldIfGated(fd, offset);
  return next(fd, buffer, size, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  static auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  HoldIfGated(fd, offset);
  return next(fd, buffer, size, offset);
}
