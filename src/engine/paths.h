#pragma once
// Where the game keeps the player's files (the preference store, logs). By default the XDG
// data directory: $XDG_DATA_HOME/bramblewatch, or ~/.local/share/bramblewatch when the
// variable is unset, empty or not absolute (as the XDG rules ask). The app's --data-dir
// replaces it for the whole process.
#include <filesystem>

namespace engine {

// The user data directory, created (with its parents) on first use and whenever it has gone
// missing since. A directory that cannot be created is reported through the engine log and
// the path is still answered, so the caller's own open fails with a precise error.
std::filesystem::path UserDataDir();

// Replaces the default location (--data-dir); an empty path restores the XDG default.
// A relative path is taken against the current directory at the time of the call.
void SetUserDataDirOverride(const std::filesystem::path& dir);

}  // namespace engine
