#pragma once

#include <functional>

/// Loads the titles, builds the games window and its shared scroll bar once,
/// and then for ever: sets the launch echo's colours, puts a new list of the
/// titles in front of the earlier ones (focused on the first title), runs
/// the event loop and starts the captured title's games.
[[noreturn]] void BrowseGames(const std::function<void()>& runEventLoop);
