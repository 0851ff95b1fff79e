#pragma once

/// Looks at the user's input while a read may take long; may end the
/// process (F10). Installed by the layer that owns the terminal.
using TReadWatch = void (*)(void* context);

/// Installs the watch for the calling thread (null: none); only reads on
/// that thread call it, never those of other threads.
void SetReadWatch(TReadWatch watch, void* context);

/// True when the calling thread has a watch.
bool ReadsWatched();

/// Between the blocks of a long read: runs the watch if one is installed
/// for this thread.
void WatchRead();

/// Before a read of a descriptor that may make the caller wait (a pipe, a
/// terminal, a slow device): returns once it has input, an end or an error,
/// running the watch while it waits (a signal does not end the wait).
void WatchUntilReadable(int fd);
