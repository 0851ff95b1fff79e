#pragma once

#include <cstddef>
#include <cstdint>

/// Reads the standard input as a file that can be read again from its start:
/// offset 0 is where it stood when it was first read. A regular file is read
/// with pread, and its own position is moved past what has been read, as
/// plain reads would leave it. Anything else (a pipe, a terminal) is read
/// once: its bytes are kept as they arrive and every later read takes them
/// from that copy; once it has reached its end it is not read again. Returns
/// the count, 0 at the end, or -1 with errno set. Safe from any thread.
long ReadStandardInputAt(std::uint64_t offset, char* buffer, std::size_t size);

/// For a regular file, its bytes from where it stood when first read; -1
/// for anything else.
long long StandardInputFileSize();

/// Bytes of the standard input kept in memory (0 for a regular file).
std::size_t StandardInputCopySize();
