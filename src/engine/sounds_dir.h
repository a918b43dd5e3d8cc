#pragma once
// Where the clips are: one folder of <clip>.wav files, made by the bw_sfx tool at build time.
// The app chooses the folder once at start-up; audio backends (and anyone else who wants to
// know whether a clip exists) read it from here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The environment variable that overrides every other choice of the folder.
inline constexpr const char* kSoundsEnvVar = "BRAMBLEWATCH_SOUNDS";

// The folder for this process: $BRAMBLEWATCH_SOUNDS when set and not empty; else a "sounds"
// folder next to the executable, when there is one; else `fallback` (the build tree's folder,
// which the app knows at compile time). Only looks; sets nothing.
std::filesystem::path LocateSoundsDir(const std::filesystem::path& fallback = {});

// The folder clips are loaded from. Until SetSoundsDir is called it is LocateSoundsDir()
// without a fallback, worked out once.
std::filesystem::path SoundsDir();
// Replaces the folder for the whole process; an empty path goes back to the default.
void SetSoundsDir(const std::filesystem::path& dir);

// The file of a clip in SoundsDir(). A clip name is a plain file name (letters, digits, '_',
// '-', '.', not starting with '.'); any other name answers nullopt with the reason in `error`.
std::optional<std::filesystem::path> SoundClipPath(std::string_view clip, std::string& error);

}  // namespace engine
