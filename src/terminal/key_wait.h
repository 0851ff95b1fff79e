#pragma once

#include <cstdint>

#include "terminal/platform.h"

/// Blocks until one whole key has arrived and takes it from the type-ahead.
/// Mouse events made meanwhile and further keys stay queued.
std::uint16_t WaitForKey(TPlatform& platform);
