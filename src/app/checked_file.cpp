#include "app/checked_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/files/kept_stream.h"
#include "runtime/files/text_file.h"

namespace {

// A stream's bytes, read to its end once.
class TMemoryBytesAt : public TBytesAt {
 public:
  explicit TMemoryBytesAt(std::string bytes) : Bytes(std::move(bytes)) {}
  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset >= Bytes.size()) return 0;
    std::size_t count = std::min<std::size_t>(size, Bytes.size() - offset);
    std::memcpy(buffer, Bytes.data() + offset, count);
    return static_cast<long>(count);
  }
  long long Size() const override { return static_cast<long long>(Bytes.size()); }

 private:
  std::string Bytes;
};

// Reads a stream to its end, or to one byte past the bound.
TCheckedFile ReadStream(int fd) {
  TCheckedFile file;
  std::string bytes;
  char buffer[TTextReader::BlockSize];
  for (;;) {
    long count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      file.Error = errno;
      return file;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > CheckedStreamBound) {
      file.Endless = true;
      return file;
    }
  }
  file.Bytes = std::make_unique<TMemoryBytesAt>(std::move(bytes));
  return file;
}

// A file that is not a regular one: a terminal is not read.
TCheckedFile ReadUnlessTerminal(int fd) {
  TCheckedFile file;
  if (::isatty(fd) == 1)
    file.Terminal = true;
  else
    file = ReadStream(fd);
  return file;
}

// 1 for a regular file, 0 for any other, -1 with errno set when unknown.
int IsRegular(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return -1;
  return S_ISREG(status.st_mode) ? 1 : 0;
}

TCheckedFile Failed(int error) {
  TCheckedFile file;
  file.Error = error;
  return file;
}

}  // namespace

TCheckedFile ReadChecked(int fd) {
  int regular = IsRegular(fd);
  if (regular == 1) {
    TCheckedFile file;
    file.Bytes = std::make_unique<TFileBytesAt>(fd);
    return file;
  }
  TCheckedFile file = regular < 0 ? Failed(errno) : ReadUnlessTerminal(fd);
  ::close(fd);
  return file;
}

TCheckedFile ReadChecked(const std::string& name) {
  if (!name.empty()) {
    int fd = OpenForReading(name.c_str());
    if (fd >= 0) return ReadChecked(fd);
    TCheckedFile failed = Failed(-fd);
    failed.Opened = false;
    return failed;
  }
  int regular = IsRegular(STDIN_FILENO);
  if (regular < 0) return Failed(errno);
  if (regular == 0) return ReadUnlessTerminal(STDIN_FILENO);
  // Read by position from where it stood when first read, as the launcher
  // reads it.
  TCheckedFile file;
  file.Bytes = OpenedBytesAt(OpenKeepingStreams(""));
  return file;
}
