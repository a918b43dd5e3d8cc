#include "sdk/bridge/system_browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sdk/bridge/sdk_log.h"
#include "sdk/loom.h"

extern char** environ;

namespace sdk::bridge {

namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool IsWebAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

bool XdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  // No terminal for the helper: a text-mode browser must not take over the game's console.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    SdkLog::LogWarning(true, "cannot start xdg-open for ", url, ": ", std::strerror(rc));
    return false;
  }
  // The helper may live as long as the browser it starts; it is waited for on a pool thread so
  // the frame never blocks and no finished helper is left behind.
  Loom::RunAsync([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  });
  return true;
}

}  // namespace

bool SystemBrowser::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    SdkLog::LogWarning(true, "not a web address, not opened: ", url);
    return false;
  }
  if (Opener()) return Opener()(url);
  return XdgOpen(url);
}

void SystemBrowser::SetOpenerForTests(std::function<bool(const std::string&)> opener) {
  Opener() = std::move(opener);
}

}  // namespace sdk::bridge
