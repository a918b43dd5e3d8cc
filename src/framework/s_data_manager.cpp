/*
 * Keeps data objects in memory as options and mirrors them to the preference store as Base64 of
 * JSON. An option is loaded as soon as it is added; after that, changes reach the store only once
 * it is marked dirty. A save writes the text and raises one shared flush flag, which the next
 * Update acts on. Update must therefore keep running each frame, for the delayed saves and for the
 * flush.
 */
#include "framework/s_data_manager.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "framework/s_base64.h"
#include "framework/s_player.h"
#include "framework/util.h"

namespace Master {

void ISDataOption::SetDirty(bool saveOnUpdate) {
  isDirty = true;
  // Makes the delay count as served, so the next Update finds the option due. Otherwise the time
  // already waited is kept: marking again after 6 of 10 seconds still leaves 4 to wait, not 10.
  if (saveOnUpdate) savePassTime = saveInterval;
}

void ISDataOption::SaveNow() { SDataManager::SaveDataNow(*this); }

SDataManager& SDataManager::instance() {
  static SDataManager manager;
  return manager;
}

std::string SDataManager::KeyPrefix() {
  return std::string(SPlayer::IsEmptyPackage ? PlaceSaveKey : SaveKey);
}

ISDataOption& SDataManager::AddOption(std::unique_ptr<ISDataOption> option) {
  // Taken before the move; it stays valid as the list grows, since the list holds pointers and not
  // the options themselves.
  ISDataOption& ref = *option;
  _options.push_back(std::move(option));
  LoadData(ref);
  return ref;
}

namespace {

void CheckStoredNumber(const nlohmann::json& stored, const nlohmann::json& shape,
                       const std::string& where) {
  const bool integerMember = shape.is_number_integer();
  if (stored.is_number_float()) {
    const double v = stored.get<double>();
    // For integers the upper bound is exclusive, as 2^31 itself does not fit: 2147483647.5 passes
    // and truncates to 2147483647, while 2147483648.0 is refused.
    const double limit = integerMember ? 2147483648.0 : static_cast<double>(FLT_MAX);
    if (!std::isfinite(v) || (integerMember ? (v < -limit || v >= limit) : std::fabs(v) > limit))
      throw std::out_of_range("number out of range at " + where);
  } else if (integerMember && stored.is_number_unsigned()) {
    // Parsed non-negative whole numbers are unsigned but count as integers too, so they are tested
    // before the signed case: read as int64_t, a huge one would wrap to a negative and could pass.
    if (stored.get<uint64_t>() > uint64_t{INT32_MAX}) throw std::out_of_range("number out of range at " + where);
  } else if (integerMember && stored.is_number_integer()) {
    const int64_t v = stored.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw std::out_of_range("number out of range at " + where);
  }
}

void CheckStoredNumbersAt(const nlohmann::json& stored, const nlohmann::json& shape,
                          const std::string& where) {
  if (stored.is_object()) {
    for (auto it = stored.begin(); it != stored.end(); ++it) {
      // A member the default object lacks gets a null shape: whole numbers there pass unchecked,
      // while a float must still lie within FLT_MAX.
      const bool known = shape.is_object() && shape.contains(it.key());
      CheckStoredNumbersAt(it.value(), known ? shape.at(it.key()) : nlohmann::json(),
                           where + "." + it.key());
    }
  } else if (stored.is_array()) {
    // A default array is usually empty; its first element, when there is one, shapes them all.
    const nlohmann::json element =
        shape.is_array() && !shape.empty() ? shape.front() : nlohmann::json();
    for (size_t i = 0; i < stored.size(); ++i)
      CheckStoredNumbersAt(stored[i], element, where + "[" + std::to_string(i) + "]");
  } else if (stored.is_number()) {
    CheckStoredNumber(stored, shape, where);
  }
}

}  // namespace

void ISDataOption::CheckNumbersFit(const nlohmann::json& stored, const nlohmann::json& shape) {
  CheckStoredNumbersAt(stored, shape, "$");
}

// A stored value that cannot be read (not Base64, not JSON, not the record's shape) is copied
// to "<key>.bad" before the option starts from a fresh object, so a later save never destroys
// the only copy of what was there.
void SDataManager::LoadData(ISDataOption& option) {
  const std::string stored = engine::PlayerPrefs::GetString(option.name);
  if (stored.empty()) {
    option.LoadDefault();
    return;
  }
  std::string why;
  if (std::optional<std::string> text = Base64Decode(stored)) {
    // Two handlers are needed: nlohmann's errors do not derive from std::out_of_range, which
    // CheckNumbersFit throws. Either way control falls through to the recovery below.
    try {
      option.LoadJson(nlohmann::json::parse(*text));
      return;
    } catch (const nlohmann::json::exception& e) {
      why = e.what();
    } catch (const std::out_of_range& e) {
      why = e.what();
    }
  } else {
    why = "not Base64";
  }
  engine::Debug::LogError("the stored option " + option.name + " could not be read (" + why +
                          "); it is kept under " + option.name + ".bad and starts afresh");
  engine::PlayerPrefs::SetString(option.name + ".bad", stored);
  NeedFlushData();
  option.LoadDefault();
}

void SDataManager::SaveData(ISDataOption& option) {
  const std::string text = option.StoreJson().dump();
  engine::PlayerPrefs::SetString(option.name, Base64Encode(text));
  NeedFlushData();
}

void SDataManager::SaveDataNow(ISDataOption& option) {
  if (!option.isDirty) return;
  option.isDirty = false;
  option.savePassTime = 0;
  SaveData(option);
}

void SDataManager::SaveAllDataNow() {
  for (const auto& option : _options) SaveDataNow(*option);
}

void SDataManager::SaveAllDataOnFrame() {
  // Only ages the dirty options until they are due; Update then writes them in list order, so
  // three of them take three frames.
  for (const auto& option : _options)
    if (option->isDirty) option->savePassTime = option->saveInterval;
}

void SDataManager::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  ISDataOption* due = nullptr;
  // The search ends at the first due option; those behind it gain no time this frame, and one
  // already due stays due for the next.
  for (const auto& option : _options) {
    if (!option->isDirty) continue;
    option->savePassTime += dt;
    if (option->savePassTime >= option->saveInterval) {
      due = option.get();
      break;
    }
  }
  if (due) {
    due->savePassTime = 0;
    due->isDirty = false;
    const auto start = std::chrono::steady_clock::now();
    SaveData(*due);
    if (Util::IsLog) {
      // In ticks of 100 ns divided by a million, as the store's other timing lines count.
      const auto ticks =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
              .count() / 100;
      engine::Debug::Log(Util::ToLogMessage("save", due->name, static_cast<double>(ticks) / 1000000.0));
    }
  }
  if (_needFlushData) {
    _needFlushData = false;
    engine::PlayerPrefs::Save();
  }
}

void SDataManager::ResetForTests() {
  // Destroys the options, so references obtained from GetOption earlier must not be used
  // afterwards.
  _options.clear();
  _needFlushData = false;
  instance()._isInit = false;
}

}  // namespace Master
