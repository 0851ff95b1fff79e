#pragma once

#include <cstdint>

/// Milliseconds of the system's monotonic clock, from an arbitrary start.
/// Async-signal-safe, for the bounds of the end paths.
std::int64_t MonotonicMs();
