#include "sdk/bridge/system_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sdk/bridge/sdk_log.h"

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
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    SdkLog::LogWarning(true, "cannot start xdg-open for ", url, ": ", std::strerror(rc));
    return false;
  }
  // xdg-open hands the address to the browser and exits at once.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
