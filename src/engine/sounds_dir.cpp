/*
 * Picks the one folder that sound clips are read from and turns clip names into .wav paths inside
 * it. The choice is kept in a single process-wide state, filled by the first lookup or replaced by
 * a caller, and later lookups reuse it. No lock guards that state, so a change of folder must not
 * overlap a lookup.
 */
#include "engine/sounds_dir.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

struct SoundsDirState {
  bool chosen = false;
  std::filesystem::path dir;
};

SoundsDirState& Current() {
  static SoundsDirState state;
  return state;
}

// An unreadable link gives an empty path, which makes LocateSoundsDir skip the look beside the
// executable.
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

bool IsClipChar(char c) {
  // isalnum is undefined for negative values, which a signed char holds for non-ASCII bytes, hence
  // the cast.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

}  // namespace

std::filesystem::path LocateSoundsDir(const std::filesystem::path& fallback) {
  const char* env = std::getenv(kSoundsEnvVar);
  if (env && env[0] != '\0') return env;
  const std::filesystem::path exeDir = ExecutableDir();
  if (!exeDir.empty()) {
    std::error_code ec;
    const std::filesystem::path beside = exeDir / "sounds";
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return fallback;
}

std::filesystem::path SoundsDir() {
  SoundsDirState& s = Current();
  if (!s.chosen) {
    s.dir = LocateSoundsDir();
    s.chosen = true;
  }
  return s.dir;
}

void SetSoundsDir(const std::filesystem::path& dir) {
  SoundsDirState& s = Current();
  s.dir = dir;
  // An empty path clears the flag, so the next SoundsDir() searches again.
  s.chosen = !dir.empty();
}

std::optional<std::filesystem::path> SoundClipPath(std::string_view clip, std::string& error) {
  if (clip.empty()) {
    error = "empty clip name";
    return std::nullopt;
  }
  if (clip.front() == '.' || clip.size() > 128) {
    error = "bad clip name \"" + std::string(clip) + "\"";
    return std::nullopt;
  }
  for (char c : clip) {
    if (!IsClipChar(c)) {
      error = "bad clip name \"" + std::string(clip) + "\" (letters, digits, '_', '-', '.')";
      return std::nullopt;
    }
  }
  const std::filesystem::path dir = SoundsDir();
  if (dir.empty()) {
    error = "no sounds folder (set " + std::string(kSoundsEnvVar) + ")";
    return std::nullopt;
  }
  return dir / (std::string(clip) + ".wav");
}

}  // namespace engine
