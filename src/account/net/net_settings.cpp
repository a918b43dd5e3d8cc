/*
 * Turns JSON text into a checked set of key values and keeps one process-wide set behind a mutex.
 * Load reads a file and passes its text to Parse, which runs Check before it returns a set.
 * Neither installs the result: Current returns empty strings until SetCurrent has been called.
 */
#include "account/net/net_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

#include "account/net/rsa_helper.h"

namespace Net {
namespace {

bool AllAlnum(const std::string& s) {
  for (unsigned char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The range leaves out the space (0x20), control characters and bytes from 0x80 up; an empty
// string passes, so Check tests the length as well.
bool AllPrintable(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}
NetSettings& SettingsSlot() {
  static NetSettings s;
  return s;
}

}  // namespace

std::string NetSettings::Check() const {
  if (signKey.size() != 15 || !AllPrintable(signKey)) return "SIGN_KEY must be 15 printable ASCII characters";
  if (aesKey.size() != 16 || !AllAlnum(aesKey)) return "AES_KEY must be 16 letters and digits";
  if (aesInitVector.size() != 16 || !AllAlnum(aesInitVector)) {
    return "AES_INITVECTOR must be 16 letters and digits";
  }
  if (!RSAHelper::IsPublicKeyXml(publicKeyRsaXml)) return "PUBLIC_KEY_RSA_XML is not an RSA public key";
  return "";
}

// Returns a copy made under the lock, so a later SetCurrent does not change a set the caller
// already holds.
NetSettings NetSettings::Current() {
  std::lock_guard lock(SettingsMutex());
  return SettingsSlot();
}

void NetSettings::SetCurrent(const NetSettings& settings) {
  std::lock_guard lock(SettingsMutex());
  SettingsSlot() = settings;
}

std::optional<NetSettings> NetSettings::Parse(const std::string& jsonText, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<NetSettings> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The false argument turns parse exceptions off; bad syntax gives a discarded value instead.
  const auto doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the key settings are not a JSON object");
  NetSettings s;
  // Stops at the first member that is absent or not a string. Other members are ignored, so the
  // service's file with its extra private key parses too.
  for (auto [name, field] : {std::pair{"SIGN_KEY", &s.signKey}, std::pair{"PUBLIC_KEY_RSA_XML", &s.publicKeyRsaXml},
                             std::pair{"AES_KEY", &s.aesKey}, std::pair{"AES_INITVECTOR", &s.aesInitVector}}) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_string()) return fail(std::string("the key settings lack ") + name);
    *field = it->get<std::string>();
  }
  const std::string why = s.Check();
  if (!why.empty()) return fail(why);
  return s;
}

std::optional<NetSettings> NetSettings::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the key settings " + file.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

}  // namespace Net
