// The key set file (net_settings.json): NetSettings::Parse answers a checked key set or
// nothing with the reason, and never raises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/net/net_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto settings = Net::NetSettings::Parse(text, &error);
  if (settings && !settings->Check().empty()) __builtin_trap();  // a parsed set is checked
  if (!settings && error.empty()) __builtin_trap();                // a refusal says why
  return 0;
}
