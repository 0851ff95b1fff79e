#include "runtime/files/kept_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/files/line_rules.h"
#include "runtime/files/read_watch.h"
#include "runtime/files/text_file.h"

// The copy grows in chunks that never move, so it costs the bytes read plus
// less than one chunk.
constexpr std::size_t ChunkSize = 256 * 1024;

class TKeptStream {
 public:
  TKeptStream(std::string name, int fd);

  // What the stream is, known from its start on; a regular file is read
  // without the lock, by any number of threads at once.
  const std::string Name;
  const int Fd;
  bool Regular = false;
  bool Terminal = false;           // read without the watch, which reads the terminal itself
  off_t Start = 0;                 // where a regular file stood
  std::atomic<off_t> Farthest{0};  // a regular file's end of what has been read

  std::mutex Lock;
  std::vector<std::unique_ptr<char[]>> Chunks;
  std::size_t Size = 0;  // bytes kept
  bool AtEnd = false;
  TLineBytes Lines;  // where the line rules stand at the end of what is kept
};

namespace {

struct TKeptStreams {
  std::mutex Lock;
  std::vector<std::unique_ptr<TKeptStream>> Named;
};

TKeptStreams& Streams() {
  // Never destroyed: a loader thread may still read them while the process
  // ends.
  static auto* streams = new TKeptStreams;
  return *streams;
}

// Only the standard input may be a regular file read by position.
void Classify(TKeptStream& stream) {
  stream.Terminal = ::isatty(stream.Fd) != 0;
  struct stat status;
  if (stream.Fd != STDIN_FILENO || ::fstat(stream.Fd, &status) != 0 || !S_ISREG(status.st_mode))
    return;
  off_t start = ::lseek(stream.Fd, 0, SEEK_CUR);
  if (start < 0) return;
  stream.Regular = true;
  stream.Start = stream.Farthest = start;
}

// Moves the file's own position to the farthest end read on any thread: a
// thread that raised the farthest end seeks until no farther one overtook
// its seek, so the last seek made is to the farthest end.
void MovePast(TKeptStream& stream, off_t end) {
  off_t farthest = stream.Farthest.load();
  while (end > farthest && !stream.Farthest.compare_exchange_weak(farthest, end)) {}
  if (end <= farthest) return;
  for (off_t target = end;;) {
    ::lseek(stream.Fd, target, SEEK_SET);
    off_t now = stream.Farthest.load();
    if (now == target) return;
    target = now;
  }
}

long ReadRegular(TKeptStream& stream, std::uint64_t offset, char* buffer, std::size_t size) {
  off_t at = stream.Start + static_cast<off_t>(offset);
  ssize_t count = ::pread(stream.Fd, buffer, size, at);
  if (count > 0) MovePast(stream, at + count);
  return count;
}

// Of the bytes just read, keeps in place what a reading by the line rules
// can ever see: up to 255 bytes of each line, every line end, and nothing
// after a Ctrl-Z, which ends the stream and is kept so that readers of the
// copy stop there too. So an endless line (/dev/zero, `yes`) costs no
// memory.
std::size_t KeepByLineRules(TKeptStream& stream, char* bytes, std::size_t count) {
  std::size_t counted = InputLength(bytes, count);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < counted; ++i)
    if (stream.Lines.Next(bytes[i]) != TLineBytes::Cut) bytes[kept++] = bytes[i];
  if (counted != count) {
    bytes[kept++] = CtrlZ;
    stream.AtEnd = true;
  }
  return kept;
}

// Reads more of the stream into the copy: false with errno set when the
// read failed.
bool ReadMore(TKeptStream& stream) {
  if (stream.Size == stream.Chunks.size() * ChunkSize)
    stream.Chunks.push_back(std::unique_ptr<char[]>(new char[ChunkSize]));
  std::size_t used = stream.Size % ChunkSize;
  if (!stream.Terminal) WatchUntilReadable(stream.Fd);
  char* room = stream.Chunks.back().get() + used;
  ssize_t count = ::read(stream.Fd, room, ChunkSize - used);
  if (count < 0) return false;
  if (count == 0) stream.AtEnd = true;
  stream.Size += KeepByLineRules(stream, room, static_cast<std::size_t>(count));
  return true;
}

// Neither a regular file nor a block device: it cannot be read by position.
bool IsStream(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode);
}

}  // namespace

TKeptStream::TKeptStream(std::string name, int fd) : Name(std::move(name)), Fd(fd) {
  Classify(*this);
}

TKeptStream& StandardInputStream() {
  static auto* input = new TKeptStream("", STDIN_FILENO);
  return *input;
}

TOpenedFile OpenKeepingStreams(const char* name) {
  if (name[0] == '\0') return {-1, &StandardInputStream(), 0};
  TKeptStreams& streams = Streams();
  std::lock_guard<std::mutex> hold(streams.Lock);
  for (const auto& stream : streams.Named)
    if (stream->Name == name) return {-1, stream.get(), 0};
  int fd = OpenForReading(name);
  if (fd < 0) return {-1, nullptr, -fd};
  if (!IsStream(fd)) return {fd, nullptr, 0};
  streams.Named.push_back(std::make_unique<TKeptStream>(name, fd));
  return {-1, streams.Named.back().get(), 0};
}

long ReadKeptAt(TKeptStream& stream, std::uint64_t offset, char* buffer, std::size_t size) {
  if (stream.Regular) return ReadRegular(stream, offset, buffer, size);
  std::lock_guard<std::mutex> hold(stream.Lock);
  if (size == 0) return 0;
  while (offset >= stream.Size) {
    if (stream.AtEnd) return 0;
    if (!ReadMore(stream)) return -1;
  }
  std::size_t at = static_cast<std::size_t>(offset);
  std::size_t count = std::min(size, std::min(stream.Size - at, ChunkSize - at % ChunkSize));
  std::memcpy(buffer, stream.Chunks[at / ChunkSize].get() + at % ChunkSize, count);
  return static_cast<long>(count);
}

std::size_t KeptCopySize(TKeptStream& stream) {
  std::lock_guard<std::mutex> hold(stream.Lock);
  return stream.Size;
}

long long KeptFileSize(TKeptStream& stream) {
  struct stat status;
  if (!stream.Regular || ::fstat(stream.Fd, &status) != 0) return -1;
  return std::max<long long>(status.st_size - stream.Start, 0);
}
