#include "runtime/files/bytes_at.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/files/kept_stream.h"

std::unique_ptr<TBytesAt> OpenedBytesAt(const TOpenedFile& opened, std::string name) {
  if (opened.Stream != nullptr) return std::make_unique<TKeptStreamBytesAt>(*opened.Stream);
  return std::make_unique<TFileBytesAt>(opened.Fd, std::move(name));
}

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

TFileBytesAt::TVersion TFileBytesAt::Version() const {
  struct stat status;
  if (::fstat(Fd, &status) != 0) return {};
  auto nanoseconds = [](const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  return {{status.st_dev, status.st_ino},
          status.st_size,
          nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim)};
}

std::optional<TFileBytesAt::TIdentity> TFileBytesAt::Named() const {
  struct stat status;
  if (Name.empty() || ::stat(Name.c_str(), &status) != 0) return std::nullopt;
  return TIdentity{status.st_dev, status.st_ino};
}

// Reads the file the name names now, if it can be read by position: true
// when it does. Opened without waiting, as a FIFO renamed over the file
// would make the open wait for a writer; a file that cannot be read leaves
// the old one read, as does a stream.
bool TFileBytesAt::FollowName() {
  int fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode))) {
    ::close(fd);
    return false;
  }
  ::close(Fd);
  Fd = fd;
  return true;
}

void TFileBytesAt::NoteVersion() {
  // What the name named before the open, so that a file renamed over it
  // after the open is still a change.
  std::optional<TIdentity> named = Named();
  Noted = Version();
  if (named && *named != Noted.Identity && FollowName()) Noted = Version();
  NotedNamed = named;
}

bool TFileBytesAt::ChangedSinceNoted() const {
  if (!(Version() == Noted)) return true;
  std::optional<TIdentity> named = Named();
  // A name that names nothing now has nothing new to read.
  return named && named != NotedNamed;
}

long TKeptStreamBytesAt::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  return ReadKeptAt(Stream, offset, buffer, size);
}

long long TKeptStreamBytesAt::Size() const {
  return KeptFileSize(Stream);
}
