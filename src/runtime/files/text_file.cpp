#include "runtime/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/ends/ends.h"
#include "runtime/files/device_errors.h"
#include "runtime/files/kept_stream.h"
#include "runtime/files/line_rules.h"
#include "runtime/files/read_watch.h"

long TFdSource::Read(char* buffer, std::size_t size) {
  WatchUntilReadable(Fd);
  return ::read(Fd, buffer, size);
}

long TBytesAtSource::Read(char* buffer, std::size_t size) {
  WatchRead();
  long count = Bytes->ReadAt(Position, buffer, size);
  if (count > 0) Position += static_cast<std::uint64_t>(count);
  return count;
}

int OpenForReading(const char* name) {
  // A FIFO's open waits for a writer: on a watched thread the open returns
  // at once, whatever the name names by then, and the wait for a FIFO
  // writer's first bytes or its end is watched like a read.
  bool watched = ReadsWatched();
  int fd;
  while ((fd = ::open(name, O_RDONLY | O_CLOEXEC | (watched ? O_NONBLOCK : 0))) < 0) {
    int error = errno;
    if (!RetryAfterError(error)) return -error;
  }
  struct stat status;
  bool known = ::fstat(fd, &status) == 0;
  if (known && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -EISDIR;
  }
  if (watched) {
    if (known && S_ISFIFO(status.st_mode)) WatchUntilReadable(fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

void TTextReader::Attach(TByteSource* source) {
  Source = source;
  Position = Length = 0;
  AtSourceEnd = AtCtrlZ = LineFeedPending = false;
}

bool TTextReader::Fill(std::string_view where) {
  if (Source == nullptr || AtSourceEnd || AtCtrlZ) return false;
  if (!Buffer) Buffer = std::make_unique<char[]>(BlockSize);
  long count;
  while ((count = Source->Read(Buffer.get(), BlockSize)) < 0) {
    int error = errno;
    if (!RetryAfterError(error)) FatalError(error, where);
  }
  Position = 0;
  Length = static_cast<std::size_t>(count);
  if (count == 0) {
    AtSourceEnd = true;
    return false;
  }
  // Searching each block once for Ctrl-Z keeps the per-line scan to CR.
  if (std::size_t counted = InputLength(Buffer.get(), Length); counted != Length) {
    Length = counted;
    AtCtrlZ = true;
  }
  return Length != 0;
}

bool TTextReader::Available(std::string_view where) {
  return Position < Length || Fill(where);
}

void TTextReader::SkipPendingLineFeed(std::string_view where) {
  // The LF after a CR is looked for only when the next operation comes, so
  // that reading a line never waits for input beyond its CR.
  if (!LineFeedPending) return;
  LineFeedPending = false;
  if (Available(where) && JoinsLineEnd(Buffer[Position])) ++Position;
}

bool TTextReader::Eof() {
  SkipPendingLineFeed("Eof");
  return !Available("Eof");
}

void TTextReader::ReadLn(ShortString& line) {
  SkipPendingLineFeed("ReadLn");
  line.Assign({});
  while (Available("ReadLn")) {
    const char* start = Buffer.get() + Position;
    const char* found = FindLineEnd(start, Buffer.get() + Length);
    std::size_t count =
        found != nullptr ? static_cast<std::size_t>(found - start) : Length - Position;
    std::size_t room = MaxLineLength - line.Length();
    line.Append(std::string_view(start, std::min(count, room)));
    Position += count;
    if (found != nullptr) {
      ++Position;
      LineFeedPending = true;
      return;
    }
  }
}

std::string TextFileName(std::string_view name) {
  name = name.substr(0, MaxFileNameLength);
  return std::string(name.substr(0, name.find('\0')));
}

void TTextFile::Assign(std::string_view name) {
  std::string bound = TextFileName(name);
  bound.copy(Name, bound.size());
  Name[bound.size()] = '\0';
}

int TTextFile::Reset() {
  Close();
  TOpenedFile opened;
  if (Name[0] == '\0' || Streams == KeepStreams)
    opened = OpenKeepingStreams(Name);
  else if (int fd = OpenForReading(Name); fd < 0)
    opened.Error = -fd;
  else
    opened.Fd = fd;
  if (opened.Error != 0) return opened.Error;
  if (opened.Stream != nullptr) {
    KeptBytes.emplace(*opened.Stream);
    Kept.SetBytes(*KeptBytes);
    Reader.Attach(&Kept);
    return 0;
  }
  Source.SetFd(opened.Fd);
  Reader.Attach(&Source);
  DescriptorOpen = true;
  return 0;
}

void TTextFile::Close() {
  if (DescriptorOpen) ::close(Source.Descriptor());
  DescriptorOpen = false;
}
