/*
 * Serves reads by offset, with pread on a descriptor or through ReadKeptAt on a kept stream, so
 * callers on several threads need no common read position.
 */
#include "runtime/bytes_at.h"

#include <sys/stat.h>
#include <unistd.h>

#include "runtime/kept_stream.h"

std::unique_ptr<TBytesAt> OpenedBytesAt(const TOpenedFile& opened) {
  // A kept stream comes with Fd -1, so Stream decides first.
  if (opened.Stream != nullptr) return std::make_unique<TKeptStreamBytesAt>(*opened.Stream);
  return std::make_unique<TFileBytesAt>(opened.Fd);
}

TFileBytesAt::~TFileBytesAt() {
  ::close(Fd);
}

long TFileBytesAt::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  return ::pread(Fd, buffer, size, static_cast<off_t>(offset));
}

long long TFileBytesAt::Size() const {
  struct stat status;
  // A block device gets here too, but its st_size is not its length.
  if (::fstat(Fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return status.st_size;
}

TFileBytesAt::TVersion TFileBytesAt::Version() const {
  struct stat status;
  // All zeros on failure, which differs from the version noted of a real file and so counts as
  // changed.
  if (::fstat(Fd, &status) != 0) return {};
  auto nanoseconds = [](const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  // The change time also shows a rewrite that kept the size and set the modification time back.
  return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim)};
}

void TFileBytesAt::NoteVersion() {
  Noted = Version();
}

bool TFileBytesAt::ChangedSinceNoted() const {
  return !(Version() == Noted);
}

long TKeptStreamBytesAt::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  return ReadKeptAt(Stream, offset, buffer, size);
}

long long TKeptStreamBytesAt::Size() const {
  return KeptFileSize(Stream);
}
