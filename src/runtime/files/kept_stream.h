#pragma once

#include <cstddef>
#include <cstdint>

/// A catalogue that cannot be read by position (a pipe, a FIFO, a terminal,
/// a character device), read once: its bytes are kept as they arrive and
/// every later read takes them from that copy, so each reading sees the
/// lines the first one saw. The copy grows only while it is read, and keeps
/// only what the line rules can give: the first 255 bytes of each line, the
/// line ends, nothing after a Ctrl-Z. Once the stream has reached its end
/// (or a Ctrl-Z) it is not read again. The standard input is
/// one, from where it stood when first opened; a regular file there is read
/// with pread instead, by any number of threads at once, and its own
/// position is moved past what has been read, as plain reads would leave it.
class TKeptStream;

/// The standard input as a kept stream.
TKeptStream& StandardInputStream();

/// A file opened for reading: a descriptor of its own, or a kept stream.
struct TOpenedFile {
  int Fd = -1;
  TKeptStream* Stream = nullptr;
  int Error = 0;  // the errno of a failed open
};

/// Opens a file by name (OpenForReading); the empty name is the standard
/// input. A stream is kept under its name the first time it is opened, and
/// later opens of that name give the same kept stream.
TOpenedFile OpenKeepingStreams(const char* name);

/// Reads at an offset from the stream's start: the count, 0 at the end, or
/// -1 with errno set. Safe from any thread.
long ReadKeptAt(TKeptStream& stream, std::uint64_t offset, char* buffer, std::size_t size);

/// For the standard input on a regular file, its bytes from where it stood
/// when first opened; -1 for a stream.
long long KeptFileSize(TKeptStream& stream);

/// Bytes of the stream kept in memory (0 for a regular file).
std::size_t KeptCopySize(TKeptStream& stream);
