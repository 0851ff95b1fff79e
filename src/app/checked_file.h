#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/files/bytes_at.h"

/// The bytes of a stream (a pipe, a FIFO, a device) that the setup check
/// reads before it takes it for one that never ends.
inline constexpr std::size_t CheckedStreamBound = 64 << 20;

/// A file as the setup check reads it: opened once, then read by offset as
/// often as the check needs. A regular file is read where it lies; a stream
/// is read to its end into memory, unless it is a terminal (not read) or
/// goes on past CheckedStreamBound (not read further).
struct TCheckedFile {
  std::unique_ptr<TBytesAt> Bytes;  // null when not read
  bool Opened = true;
  int Error = 0;  // the errno of a failed open or read
  bool Terminal = false;
  bool Endless = false;
};

/// Opens a file by name (OpenForReading) and reads it as above; the empty
/// name is the standard input, from where it stands, left open.
TCheckedFile ReadChecked(const std::string& name);

/// The same for a file already open, which the result then owns.
TCheckedFile ReadChecked(int fd);
