#pragma once
// The bundled account service. When the game is configured for the default local service
// address, it starts its own bramble-services on a free port of 127.0.0.1 with its store,
// outbox and key set in the data directory ("services/"), points the account client at it
// and stops it on exit. The child is told to end with the game (PR_SET_PDEATHSIG), so a
// killed game leaves no service behind.
//
// The executable: $BRAMBLEWATCH_SERVICES when set, else bramble-services beside the game's
// build folder (build/<preset>/apps/bramble-services/) or in the game's own folder.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace app {

class EmbeddedService {
 public:
  EmbeddedService() = default;
  ~EmbeddedService() { Stop(); }
  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  // True when the configuration names the built-in local address (so the bundled service is
  // the one meant).
  static bool IsDefaultAddress(const std::string& configured);
  static std::filesystem::path FindExecutable();

  // Starts the service and waits (at most waitSeconds, once at start) until it listens.
  // On success the account client's address is the service's; on failure error says why and
  // the game goes on without accounts.
  bool Start(const std::filesystem::path& dataDir, std::string& error, double waitSeconds = 10.0);
  // Ends the service (SIGTERM, then SIGKILL if it does not end within two seconds).
  void Stop();
  bool Running() const { return pid_ > 0; }
  const std::string& Address() const { return address_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace app
