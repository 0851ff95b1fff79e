#pragma once

#include <cstddef>
#include <cstdint>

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

 private:
  int Fd;
};

/// The standard input from where it stood when first read
/// (ReadStandardInputAt).
class TStandardInputBytesAt : public TBytesAt {
 public:
  long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;
  long long Size() const override;
};
