#include "runtime/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The copy grows in chunks that never move, so it costs the bytes read plus
// less than one chunk.
constexpr std::size_t ChunkSize = 256 * 1024;

struct TStandardInput {
  std::mutex Lock;
  bool Known = false;
  bool Regular = false;
  off_t Start = 0;     // where a regular file stood
  off_t Farthest = 0;  // a regular file's end of what has been read
  std::vector<std::unique_ptr<char[]>> Chunks;
  std::size_t Size = 0;  // bytes kept
  bool AtEnd = false;
};

TStandardInput& Input() {
  // Never destroyed: a loader thread may still read it while the process ends.
  static auto* input = new TStandardInput;
  return *input;
}

void Classify(TStandardInput& input) {
  if (input.Known) return;
  input.Known = true;
  struct stat status;
  if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return;
  off_t start = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (start < 0) return;
  input.Regular = true;
  input.Start = input.Farthest = start;
}

long ReadRegular(TStandardInput& input, std::uint64_t offset, char* buffer, std::size_t size) {
  ssize_t count = ::pread(STDIN_FILENO, buffer, size, input.Start + static_cast<off_t>(offset));
  if (count > 0 && input.Start + static_cast<off_t>(offset) + count > input.Farthest) {
    input.Farthest = input.Start + static_cast<off_t>(offset) + count;
    ::lseek(STDIN_FILENO, input.Farthest, SEEK_SET);
  }
  return count;
}

// Reads more of the standard input into the copy: the count, 0 at its end,
// or -1 with errno set.
long ReadMore(TStandardInput& input) {
  if (input.Size == input.Chunks.size() * ChunkSize)
    input.Chunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
  std::size_t used = input.Size % ChunkSize;
  ssize_t count = ::read(STDIN_FILENO, input.Chunks.back().get() + used, ChunkSize - used);
  if (count == 0) input.AtEnd = true;
  if (count > 0) input.Size += static_cast<std::size_t>(count);
  return count;
}

}  // namespace

long ReadStandardInputAt(std::uint64_t offset, char* buffer, std::size_t size) {
  TStandardInput& input = Input();
  std::lock_guard<std::mutex> hold(input.Lock);
  Classify(input);
  if (input.Regular) return ReadRegular(input, offset, buffer, size);
  if (size == 0) return 0;
  while (offset >= input.Size) {
    if (input.AtEnd) return 0;
    if (long count = ReadMore(input); count < 0) return count;
  }
  std::size_t at = static_cast<std::size_t>(offset);
  std::size_t count = std::min(size, std::min(input.Size - at, ChunkSize - at % ChunkSize));
  std::memcpy(buffer, input.Chunks[at / ChunkSize].get() + at % ChunkSize, count);
  return static_cast<long>(count);
}

std::size_t StandardInputCopySize() {
  TStandardInput& input = Input();
  std::lock_guard<std::mutex> hold(input.Lock);
  return input.Size;
}

long long StandardInputFileSize() {
  TStandardInput& input = Input();
  std::lock_guard<std::mutex> hold(input.Lock);
  Classify(input);
  struct stat status;
  if (!input.Regular || ::fstat(STDIN_FILENO, &status) != 0) return -1;
  return std::max<long long>(status.st_size - input.Start, 0);
}
