#pragma once

#include <optional>
#include <string_view>

#include "terminal/key_decoder.h"

/// Meaning of a complete CSI sequence, given the bytes after ESC [ up to and
/// including its final byte; nothing for a sequence that means no key.
std::optional<TInput> CsiInput(std::string_view body);

/// Meaning of a complete SS3 sequence, given the bytes after ESC O.
std::optional<TInput> Ss3Input(std::string_view body);

/// An X10 mouse report: the three bytes after ESC [ M.
std::optional<TInput> X10MouseInput(std::string_view bytes);
