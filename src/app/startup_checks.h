#pragma once

#include <initializer_list>
#include <string_view>

/// The start-up error report: text mode, light red on black, the message
/// (its parts joined) and CR LF, then exit status 0.
[[noreturn]] void StartUpErrorReport(std::initializer_list<std::string_view> message);

/// Reads LauncherSettings and opens CatalogueFile, which stays open; either
/// failing gives the start-up error report.
void CheckStartUpFiles();
