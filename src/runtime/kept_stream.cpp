#include "runtime/kept_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/read_watch.h"
#include "runtime/short_string.h"
#include "runtime/text_file.h"

// The copy grows in chunks that never move, so it costs the bytes read plus
// less than one chunk.
constexpr std::size_t ChunkSize = 256 * 1024;

class TKeptStream {
 public:
  TKeptStream(std::string name, int fd) : Name(std::move(name)), Fd(fd) {}

  std::mutex Lock;
  const std::string Name;
  const int Fd;
  bool Known = false;
  bool Regular = false;
  bool Terminal = false;  // read without the watch, which reads the terminal itself
  off_t Start = 0;        // where a regular file stood
  off_t Farthest = 0;     // a regular file's end of what has been read
  std::vector<std::unique_ptr<char[]>> Chunks;
  std::size_t Size = 0;  // bytes kept
  bool AtEnd = false;
  // Where the line rules stand at the end of what is kept.
  std::size_t LineLength = 0;
  bool AfterCarriageReturn = false;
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
  if (stream.Known) return;
  stream.Known = true;
  stream.Terminal = ::isatty(stream.Fd) != 0;
  struct stat status;
  if (stream.Fd != STDIN_FILENO || ::fstat(stream.Fd, &status) != 0 || !S_ISREG(status.st_mode))
    return;
  off_t start = ::lseek(stream.Fd, 0, SEEK_CUR);
  if (start < 0) return;
  stream.Regular = true;
  stream.Start = stream.Farthest = start;
}

long ReadRegular(TKeptStream& stream, std::uint64_t offset, char* buffer, std::size_t size) {
  ssize_t count = ::pread(stream.Fd, buffer, size, stream.Start + static_cast<off_t>(offset));
  if (count > 0 && stream.Start + static_cast<off_t>(offset) + count > stream.Farthest) {
    stream.Farthest = stream.Start + static_cast<off_t>(offset) + count;
    ::lseek(stream.Fd, stream.Farthest, SEEK_SET);
  }
  return count;
}

// Of the bytes just read, keeps in place what a reading by the line rules
// can ever see: up to 255 bytes of each line, every line end, and nothing
// after a Ctrl-Z, which ends the stream. So an endless line (/dev/zero,
// `yes`) costs no memory.
std::size_t KeepByLineRules(TKeptStream& stream, char* bytes, std::size_t count) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char byte = bytes[i];
    bool lineFeedOfLineEnd = stream.AfterCarriageReturn && byte == '\n';
    stream.AfterCarriageReturn = false;
    if (byte == TTextReader::CtrlZ) {
      bytes[kept++] = byte;
      stream.AtEnd = true;
      break;
    }
    if (byte == '\r') {
      stream.AfterCarriageReturn = true;
      stream.LineLength = 0;
    } else if (!lineFeedOfLineEnd && stream.LineLength++ >= ShortString::MaxLength) {
      continue;
    }
    bytes[kept++] = byte;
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
  std::lock_guard<std::mutex> hold(stream.Lock);
  Classify(stream);
  if (stream.Regular) return ReadRegular(stream, offset, buffer, size);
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
  std::lock_guard<std::mutex> hold(stream.Lock);
  Classify(stream);
  struct stat status;
  if (!stream.Regular || ::fstat(stream.Fd, &status) != 0) return -1;
  return std::max<long long>(status.st_size - stream.Start, 0);
}
