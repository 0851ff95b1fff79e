#pragma once

#include "terminal/platform.h"

/// Makes the device-error prompt on the platform's bottom row the
/// run-time's critical-error handler: " Device error NNN" and "~Enter~ Retry
/// ~Esc~ Cancel" in the status line's colours; Enter retries, Esc lets the
/// operation fail. nullptr removes it.
void InstallDeviceErrorPrompt(TPlatform* platform);
