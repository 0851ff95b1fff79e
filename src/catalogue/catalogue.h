#pragma once

#include <string_view>

#include "runtime/files/line_rules.h"
#include "runtime/files/text_file.h"
#include "runtime/strings/string_collection.h"

// A line's launch name and title are those of the line rules:
// LineLaunchName and LineTitle.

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
