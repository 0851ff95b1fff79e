#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

/// A file of its own, read with pread; closes it when destroyed. With a
/// name, the file is the one the name names: when the name has come to name
/// another file (a file renamed over it, a symlink pointed elsewhere), that
/// is a change, and the next NoteVersion reads the new file from then on.
class TFileBytesAt : public TBytesAt {
 public:
  explicit TFileBytesAt(int fd, std::string name = {}) : Name(std::move(name)), Fd(fd) {}
  ~TFileBytesAt() override;
  TFileBytesAt(const TFileBytesAt&) = delete;
  TFileBytesAt& operator=(const TFileBytesAt&) = delete;
  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
  long long Size() const override;
  /// Not while another thread reads: it may change the file read.
  void NoteVersion() override;
  bool ChangedSinceNoted() const override;

 private:
  struct TIdentity {
    unsigned long long Device = 0, Inode = 0;
    friend bool operator==(const TIdentity&, const TIdentity&) = default;
  };
  struct TVersion {
    TIdentity Identity;
    long long Size = 0;
    long long Modified = 0, Changed = 0;  // nanoseconds
    friend bool operator==(const TVersion&, const TVersion&) = default;
  };
  TVersion Version() const;
  /// What the name names now, symlinks followed; none when it names
  /// nothing (or there is no name).
  std::optional<TIdentity> Named() const;
  bool FollowName();

  const std::string Name;
  int Fd;
  TVersion Noted;
  std::optional<TIdentity> NotedNamed;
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
/// kept stream, or its descriptor, which the result then owns, followed by
/// `name` when one is given (TFileBytesAt).
std::unique_ptr<TBytesAt> OpenedBytesAt(const TOpenedFile& opened, std::string name = {});
