#pragma once

#include "terminal/platform.h"

/// Shows the critical-error message for `errorNumber` on the bottom row,
/// ending in "~Enter~ Retry  ~Esc~ Cancel", waits for Enter (true: retry) or
/// Esc (false), then puts the row back as it was.
bool SystemErrorPrompt(TPlatform& platform, int errorNumber);

/// Makes SystemErrorPrompt on `platform` the run-time's critical-error
/// handler; nullptr removes it.
void InstallSystemErrorPrompt(TPlatform* platform);
