#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/bytes_at.h"
#include "runtime/strings/short_string.h"

/// Where a text reader's bytes come from.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  /// Reads up to size bytes: the count, 0 at the end, or -1 with errno set.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

/// A byte source on an open file descriptor.
class TFdSource : public TByteSource {
 public:
  void SetFd(int fd) { Fd = fd; }
  int Descriptor() const { return Fd; }
  long Read(char* buffer, std::size_t size) override;

 private:
  int Fd = -1;
};

/// The bytes of a TBytesAt from its start, in order, each read after the
/// read watch (WatchRead).
class TBytesAtSource : public TByteSource {
 public:
  TBytesAtSource() = default;
  explicit TBytesAtSource(TBytesAt& bytes) : Bytes(&bytes) {}
  /// Reads `bytes` from its start next.
  void SetBytes(TBytesAt& bytes) {
    Bytes = &bytes;
    Position = 0;
  }
  long Read(char* buffer, std::size_t size) override;

 private:
  TBytesAt* Bytes = nullptr;
  std::uint64_t Position = 0;
};

/// The bytes of a name that a text file is opened by.
inline constexpr std::size_t MaxFileNameLength = 79;

/// A text file's name as it is opened: its first 79 bytes, up to a NUL; an
/// empty name stands for the standard input.
std::string TextFileName(std::string_view name);

/// Opens a file by name for reading only (close-on-exec), retrying as
/// RetryAfterError says: the descriptor, or minus the errno of the failed
/// open (EISDIR for a directory, which opens but cannot be read). On a
/// thread with a read watch, a FIFO's wait for its writer is watched.
int OpenForReading(const char* name);

/// The line rules (runtime/line_rules.h) over a byte source, read in large
/// blocks. A read error that is not retried is fatal.
class TTextReader {
 public:
  static constexpr std::size_t BlockSize = 64 * 1024;

  /// Starts reading a new source from its first byte.
  void Attach(TByteSource* source);

  /// True at the physical end or before a Ctrl-Z; consumes nothing.
  bool Eof();
  /// Reads the next line; at or past the end an empty line.
  void ReadLn(ShortString& line);

 private:
  bool Available(std::string_view where);
  bool Fill(std::string_view where);
  void SkipPendingLineFeed(std::string_view where);

  TByteSource* Source = nullptr;
  std::unique_ptr<char[]> Buffer;
  std::size_t Position = 0;
  std::size_t Length = 0;
  bool AtSourceEnd = false;
  bool AtCtrlZ = false;
  bool LineFeedPending = false;
};

/// A text file opened for reading only, by name; an empty name is the
/// standard input.
class TTextFile {
 public:
  enum TStreams { ReadStreams, KeepStreams };
  /// With KeepStreams, a file that cannot be read by position is kept as
  /// first read, and every Reset reads that copy (OpenKeepingStreams).
  explicit TTextFile(TStreams streams = ReadStreams) : Streams(streams) {}
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;
  ~TTextFile() { Close(); }

  /// Binds the file to a name: its first 79 bytes, up to a NUL.
  void Assign(std::string_view name);
  /// Opens the file at its beginning, closing it first if it is open; 0 or
  /// the errno of the failed open (EISDIR for a directory). The standard
  /// input is never closed; every Reset reads it again from where it stood
  /// when it was first opened (StandardInputStream).
  int Reset();
  bool Eof() { return Reader.Eof(); }
  void ReadLn(ShortString& line) { Reader.ReadLn(line); }
  /// The reader of the file's lines, for code that reads any TTextReader.
  TTextReader& Lines() { return Reader; }

 private:
  void Close();

  char Name[MaxFileNameLength + 1] = {};
  TFdSource Source;
  std::optional<TKeptStreamBytesAt> KeptBytes;
  TBytesAtSource Kept;
  TTextReader Reader;
  TStreams Streams;
  bool DescriptorOpen = false;
};
