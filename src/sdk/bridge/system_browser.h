#pragma once
// Opens an address in the system browser (xdg-open, started without a shell and without the
// game's terminal; the finished helper is collected on a pool thread). Only http and https
// addresses are opened; anything else is refused with a log line. Tests replace the opener so
// that nothing is started.
#include <functional>
#include <string>

namespace sdk::bridge {

class SystemBrowser {
 public:
  SystemBrowser() = delete;

  // True when the browser helper was started for the address.
  static bool Open(const std::string& url);

  // Replaces how addresses are opened (null restores xdg-open).
  static void SetOpenerForTests(std::function<bool(const std::string&)> opener);
};

}  // namespace sdk::bridge
