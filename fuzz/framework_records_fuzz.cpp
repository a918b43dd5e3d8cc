// The framework's stored records, read back from the preference store: an option of
// SDataManager (Base64 of the record's JSON), SDateManager's "S_GameTimeData" (Base64 of
// four decimal fields) and the Base64 reader itself. The input is stored both as it is and
// Base64-wrapped, so the readers behind the Base64 step get arbitrary text too. A record that
// does not read is set aside and started afresh; nothing raises.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_base64.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"

namespace {

// A record of the usual member kinds.
struct FuzzRecord {
  static constexpr std::string_view kTypeName = "Fuzz.Record";
  int32_t level = 1;
  int64_t coins = 0;
  float volume = 1;
  bool music = true;
  std::string name = "x";
  std::vector<int32_t> plants;
  std::map<std::string, int32_t> items;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FuzzRecord, level, coins, volume, music, name, plants, items)
};

void ReadStored(const std::string& stored) {
  engine::PlayerPrefs::DeleteAll();
  Master::SDataManager::ResetForTests();
  Master::SDateManager::ResetForTests();
  auto& option = Master::SDataManager::GetOption<FuzzRecord>();
  engine::PlayerPrefs::SetString(option.name, stored);
  engine::PlayerPrefs::SetString(std::string(Master::SDateManager::kPrefsKey), stored);
  Master::SDataManager::ResetForTests();
  (void)Master::SDataManager::GetOption<FuzzRecord>().data;
  Master::SDateManager::instance().CheckInit();
  (void)Master::SDateManager::instance().playTime();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetEchoToStderr(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto bytes = Master::Base64Decode(text)) {
    // What decodes encodes back to text that decodes to the same bytes.
    const std::string again = Master::Base64Encode(*bytes);
    if (again.size() != text.size() || Master::Base64Decode(again) != bytes) __builtin_trap();
  }
  try {
    const auto record = Master::SDateManager::GameTimeData::FromText(text);
    if (Master::SDateManager::GameTimeData::FromText(record.ToText()).ToText() != record.ToText()) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  ReadStored(text);
  ReadStored(Master::Base64Encode(text));
  return 0;
}
