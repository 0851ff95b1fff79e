#pragma once

/// Ends the main thread's wait for input from another thread, so that it
/// looks again at what that thread has changed. Installed by the layer that
/// owns the wait; must be safe to call from any thread.
using TMainThreadWake = void (*)();

/// Installs the wake (null: none).
void SetMainThreadWake(TMainThreadWake wake);

/// Runs the wake if one is installed.
void WakeMainThread();
