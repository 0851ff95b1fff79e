#pragma once

#include <string_view>

#include "runtime/string_collection.h"
#include "runtime/text_file.h"

/// Width of a catalogue line's launch name.
inline constexpr std::size_t LaunchNameLength = 11;

/// A catalogue line's launch name: its first 11 bytes, blanks included.
inline std::string_view LineLaunchName(std::string_view line) {
  return line.substr(0, LaunchNameLength);
}

/// A catalogue line's title: byte 12 to the end, empty for a line of 11
/// bytes or fewer.
inline std::string_view LineTitle(std::string_view line) {
  return line.size() > LaunchNameLength ? line.substr(LaunchNameLength) : std::string_view();
}

/// The catalogue opened at start-up and reopened by every launch.
extern TTextFile CatalogueFile;

/// The sorted distinct titles of the catalogue; null until LoadTitles.
extern TStringCollection* GameTitles;

/// Titles on the games list's first page: 21 rows in 2 columns.
inline constexpr std::size_t FirstPageLength = 42;

/// Reads config.ini again (cannot be opened: the process ends with status 0,
/// no message) and builds GameTitles from the catalogue it names, opened as
/// a file of its own, or a stream's kept copy (cannot be opened: fatal
/// error). Lines without a title add nothing. Returns once the first page
/// of titles is known; the rest of GameTitles may still be in the making
/// (TStringCollection::Complete).
void LoadTitles();
