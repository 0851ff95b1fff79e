#pragma once

#include <string>
#include <string_view>

/// A value in double quotes, safe to write to a terminal: control bytes
/// (C0, DEL, and C1 as a lone byte or in UTF-8) and bytes that are no part
/// of a UTF-8 character are shown as \xHH.
std::string Quoted(std::string_view value);

/// A name as one shell word a user can paste: as it is when it holds only
/// plain characters, else in single quotes, or as $'...' with the same
/// \xHH escapes as Quoted when it holds bytes a terminal must not get. A
/// name starting with '-' gets "./" before it, so it is no option.
std::string ShellWord(std::string_view name);
