/*
 * Runs the account service as a child process and learns its address by reading its log. Start
 * first ends an earlier child, makes a key set if a key file is missing, loads the client's half,
 * and then polls the log until the listening line shows up. Only then is the account client
 * pointed at the new address. Stop reverses this, and pid_ and address_ are the state the two
 * share.
 */
#include "app/embedded_service.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "account/login_net_manager.h"
#include "account/net/net_settings.h"
#include "engine/content.h"
#include "engine/log.h"
#include "sdk/bridge/sdk_settings.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Runs the executable with args, its output into logFile; the child ends with the game.
pid_t SpawnService(const fs::path& exe, const std::vector<std::string>& args, const fs::path& logFile) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The setting survives execv. Linux sends the signal when the forking thread ends, not the whole
  // process, so Start belongs on a thread that lives as long as the game.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);  // the game ended before the signal was armed
  const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
  }
  // In driver mode the game reads its requests from standard input, and a child sharing that
  // stream could take lines from it.
  const int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) dup2(devnull, STDIN_FILENO);
  // execv needs writable, null-terminated pointers. They point into exeText and copy, so neither
  // string may change after this.
  std::vector<char*> argv;
  std::string exeText = exe.string();
  argv.push_back(exeText.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game blocks SIGINT/SIGTERM in no thread, but a mask inherited from elsewhere would
  // keep the service from stopping.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(exeText.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
  // the game.
  _exit(127);
}

// Polls every 10 ms and checks at least once, even with zero seconds. False means only that time
// ran out; true also covers a waitpid error, which leaves status as the caller set it.
bool WaitExit(pid_t pid, double seconds, int* status) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const pid_t r = waitpid(pid, status, WNOHANG);
    if (r == pid || r < 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ReadServiceLog(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Compares the exact text, so a trailing slash already makes it another address. A missing or
// non-string built-in entry gives false.
bool EmbeddedService::IsDefaultAddress(const std::string& configured) {
  const auto& builtIn = sdk::bridge::SdkSettings::BuiltInConfig();
  const auto it = builtIn.find("h5_tss_url");
  return it != builtIn.end() && it->is_string() && it->get<std::string>() == configured;
}

// The environment's path is returned unchecked, while the other candidates must be executable
// regular files and the first match wins. For a game at /b/apps/game/game the first one tried is
// /b/apps/bramble-services/bramble-services.
fs::path EmbeddedService::FindExecutable() {
  if (const char* env = std::getenv("BRAMBLEWATCH_SERVICES"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const fs::path& p : {exe.parent_path().parent_path() / "bramble-services" / "bramble-services",
                            exe.parent_path() / "bramble-services",
                            exe.parent_path().parent_path() / "apps" / "bramble-services" / "bramble-services"})
    if (fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0) return p;
  return {};
}

bool EmbeddedService::Start(const fs::path& dataDir, std::string& error, double waitSeconds) {
  Stop();
  const fs::path exe = FindExecutable();
  if (exe.empty()) {
    error = "the bundled account service (bramble-services) was not found; set BRAMBLEWATCH_SERVICES";
    return false;
  }
  const fs::path dir = dataDir / "services";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  const fs::path serviceKeys = dir / "service_keys.json";
  const fs::path netKeys = dir / "net_keys.json";
  if (!fs::exists(serviceKeys, ec) || !fs::exists(netKeys, ec)) {
    // Key making and the later wait for the address each get the full waitSeconds, so the default
    // of 10 can add up to 20.
    const pid_t keygen = SpawnService(exe, {"--keygen", dir.string()}, dir / "keygen.log");
    int status = 0;
    if (keygen < 0 || !WaitExit(keygen, waitSeconds, &status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (keygen > 0) kill(keygen, SIGKILL), waitpid(keygen, &status, 0);
      error = "the bundled account service could not make its key set (see " + (dir / "keygen.log").string() + ")";
      return false;
    }
  }
  std::string keyError;
  const auto settings = Net::NetSettings::Load(netKeys, &keyError);
  if (!settings) {
    error = "the bundled account service's key set does not read: " + keyError;
    return false;
  }
  Net::NetSettings::SetCurrent(*settings);

  const fs::path log = dir / "service.log";
  // The address is read from this log: the last run's copy must be gone before the new
  // service starts, or its old address could be read before the child empties the file.
  fs::remove(log, ec);
  // The payment pages come from the game's own content, wherever the game was started from.
  const fs::path pages = engine::Content::Root() / "pay_pages";
  // Port 0 lets the system pick a free port, which is why the address has to come from the log.
  pid_ = SpawnService(exe,
                      {"--host", "127.0.0.1", "--port", "0", "--data-dir", dir.string(), "--keys", serviceKeys.string(),
                       "--pages", pages.string()},
                      log);
  if (pid_ < 0) {
    error = "the bundled account service could not be started";
    return false;
  }
  // Once at start: the service binds within milliseconds and prints its address.
  static const std::regex listening(R"(listening on (https?://127\.0\.0\.1:[0-9]+))");
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    std::smatch m;
    const std::string text = ReadServiceLog(log);
    if (std::regex_search(text, m, listening)) {
      address_ = m[1].str();
      break;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped the child, so its number may be reused and Stop must not signal
      // it.
      pid_ = -1;
      error = "the bundled account service ended at start (see " + log.string() + ")";
      return false;
    }
    if (std::chrono::steady_clock::now() >= end) {
      Stop();
      error = "the bundled account service did not start listening (see " + log.string() + ")";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  UserLogin::LoginNetManager::SetServiceAddress(address_);
  UserLogin::LoginNetManager::ResetInstance();
  engine::Debug::Log("account service: bundled bramble-services at " + address_);
  return true;
}

void EmbeddedService::Stop() {
  // Also makes repeated calls harmless. Without it, kill with -1 would signal every process the
  // user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitExit(pid_, 2.0, &status)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  // address_ is set only once the service listens, so a failed start leaves the client's address
  // alone.
  if (!address_.empty()) UserLogin::LoginNetManager::ClearServiceAddress();
  address_.clear();
}

}  // namespace app
