/*
 * Picks the player's data directory and creates it on demand. Each UserDataDir() call works the
 * path out afresh from the override or, when that is empty, from the environment, so a new
 * override affects later calls only.
 */
#include "engine/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* kAppDirName = "bramblewatch";

// An empty path means no override is set.
std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

// $HOME, or the password database entry when HOME is unset (services, some sandboxes).
std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return home;
  // The entry's strings live in this buffer, so it must last until pw_dir has been copied into the
  // returned path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with a null found, so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return {};
}

std::filesystem::path DefaultDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / kAppDirName;
  const std::filesystem::path home = HomeDir();
  // Without any home the current directory is the only place left that is ours to write.
  if (home.empty()) {
    std::error_code ec;
    // If the current directory can't be read, this leaves the relative path "bramblewatch".
    return std::filesystem::current_path(ec) / kAppDirName;
  }
  return home / ".local" / "share" / kAppDirName;
}

}  // namespace

std::filesystem::path UserDataDir() {
  const std::filesystem::path dir = Override().empty() ? DefaultDir() : Override();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // When creation failed, the short circuit keeps its error in ec for the message.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Debug::LogError("paths: cannot create the user data directory \"" + dir.string() +
                    "\": " + (ec ? ec.message() : std::string("not a directory")));
  }
  return dir;
}

void SetUserDataDirOverride(const std::filesystem::path& dir) {
  if (dir.empty()) {
    Override().clear();
    return;
  }
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // Normalising is textual: "/a/../b" becomes "/b" without consulting symlinks.
  Override() = ec ? dir : absolute.lexically_normal();
}

}  // namespace engine
