#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// Bytes read by their offset, so that several threads can read parts of one
/// file at once.
class TBytesAt {
 public:
  virtual ~TBytesAt() = default;
  /// Reads up to size bytes at offset: the count, 0 at the end, or -1 with
  /// errno set.
  virtual long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
  /// The number of bytes now, or -1 when it is not known before the end is
  /// read (a pipe).
  virtual long long Size() const = 0;
  /// Notes the file's identity, size and times as they are now.
  virtual void NoteVersion() {}
  /// True when the file is no longer as last noted; a kept stream never
  /// changes.
  virtual bool ChangedSinceNoted() const { return false; }
};

/// A file of its own, read with pread; closes it when destroyed.
class TFileBytesAt : public TBytesAt {
 public:
  explicit TFileBytesAt(int fd) : Fd(fd) {}
  ~TFileBytesAt() override;
  TFileBytesAt(const TFileBytesAt&) = delete;
  TFileBytesAt& operator=(const TFileBytesAt&) = delete;
  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
  long long Size() const override;
  void NoteVersion() override;
  bool ChangedSinceNoted() const override;

 private:
  struct TVersion {
    unsigned long long Device = 0, Inode = 0;
    long long Size = 0;
    long long Modified = 0, Changed = 0;  // nanoseconds
    friend bool operator==(const TVersion&, const TVersion&) = default;
  };
  TVersion Version() const;

  int Fd;
  TVersion Noted;
};

class TKeptStream;

/// A kept stream from its start (ReadKeptAt).
class TKeptStreamBytesAt : public TBytesAt {
 public:
  explicit TKeptStreamBytesAt(TKeptStream& stream) : Stream(stream) {}
  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
  long long Size() const override;

 private:
  TKeptStream& Stream;
};

struct TOpenedFile;

/// The bytes of a file that OpenKeepingStreams opened without error: its
/// kept stream, or its descriptor, which the result then owns.
std::unique_ptr<TBytesAt> OpenedBytesAt(const TOpenedFile& opened);
