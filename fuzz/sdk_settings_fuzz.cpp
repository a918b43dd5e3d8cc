// The SDK's settings documents: settings/sdk_config.json and settings/sdk_header.json checked
// member by member against the built-in shapes, and the tester's sdk_test_config.json over the
// built-in flags. Whatever the files hold, the answer has the built-in shape.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "content_fuzz.h"
#include "sdk/bridge/sdk_settings.h"

using sdk::bridge::SdkSettings;

namespace {

// Same member names, in the same order, of the same JSON types.
bool SameShape(const nlohmann::ordered_json& shape, const nlohmann::ordered_json& doc) {
  if (!doc.is_object() || doc.size() != shape.size()) return false;
  auto a = shape.begin();
  auto b = doc.begin();
  for (; a != shape.end(); ++a, ++b) {
    if (a.key() != b.key()) return false;
    if (a->is_number() ? !b->is_number() : a->type() != b->type()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::PlaceNamed("settings/sdk_config.json", data, size);
  fuzz::PlaceNamed("settings/sdk_header.json", data, size);
  SdkSettings::ReloadForTests();
  if (!SameShape(SdkSettings::BuiltInConfig(), SdkSettings::ConfigDocument())) __builtin_trap();
  if (!SameShape(SdkSettings::BuiltInHeader(), SdkSettings::DeviceHeader())) __builtin_trap();
  (void)SdkSettings::ConfigText();
  (void)SdkSettings::HeaderText();
  const nlohmann::ordered_json flags{{"isDebug", false}, {"isTestMode", 0}, {"logLevel", 1}};
  const std::string text(reinterpret_cast<const char*>(data), size);
  const nlohmann::ordered_json test = SdkSettings::TestConfigFrom(flags, text, "sdk_test_config.json");
  if (!test.is_object()) __builtin_trap();
  return 0;
}
