#pragma once

/// Thrown by a scripted wait once the script is used up: it ends the loop
/// under test.
struct TScriptEnd {};
