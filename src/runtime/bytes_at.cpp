#include "runtime/bytes_at.h"

#include <sys/stat.h>
#include <unistd.h>

#include "runtime/standard_input.h"

TFileBytesAt::~TFileBytesAt() {
  ::close(Fd);
}

long TFileBytesAt::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  return ::pread(Fd, buffer, size, static_cast<off_t>(offset));
}

long long TFileBytesAt::Size() const {
  struct stat status;
  if (::fstat(Fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return status.st_size;
}

long TStandardInputBytesAt::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  return ReadStandardInputAt(offset, buffer, size);
}

long long TStandardInputBytesAt::Size() const {
  return StandardInputFileSize();
}
