#pragma once

#include <string_view>

/// Writes every byte to a descriptor, waiting while it is full; false (with
/// errno set) when a write fails or writes nothing. On a non-blocking
/// terminal whose input has no XON/XOFF (raw mode), output that stays
/// stopped is started again: such a stop can only be an XOFF left from
/// cooked mode, as when Ctrl+S is typed while a child hands the terminal
/// back, and it would otherwise block the program for good. Once the end of
/// the process is under way, a terminal that takes no output is waited for
/// only until EndWritesDeadlineMs (false, errno EAGAIN). The tty's and the
/// console's output. Async-signal-safe.
bool WriteFully(int fd, std::string_view bytes);
