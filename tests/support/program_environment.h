#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The environment of a program under test: the test's own, TERM set to
/// `term`, then the "NAME=value" entries of `extra` added or replacing.
std::vector<std::string> ProgramEnvironment(std::string_view term,
                                            const std::vector<std::string>& extra);

/// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);
