#pragma once
// SDataManager: typed records ("options") kept in the preference store. An option holds one
// object of a data class; it is read when first asked for, and written as Base64 of its JSON
// text once it has been dirty for its save delay. At most one option is written per frame and the
// store is flushed at most once per frame after any write, so a burst of changes never costs more
// than one write and one flush in a frame. Main thread only.
//
// A data class T is a default-constructible type with nlohmann's to_json/from_json (the type
// macros serve) and a `static constexpr std::string_view kTypeName` naming it in full
// ("Master.SAudioData"); the name becomes the option's preference key. Integer members hold 32
// bits: a stored number outside that range (or not finite) is refused, not wrapped.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace Master {

class ISDataOption {
 public:
  ISDataOption(std::string optionName, std::type_index type)
      : name(std::move(optionName)), dataType(type) {}
  virtual ~ISDataOption() = default;
  ISDataOption(const ISDataOption&) = delete;
  ISDataOption& operator=(const ISDataOption&) = delete;

  // Marks the object changed; with saveOnUpdate it is written on the next update.
  void SetDirty(bool saveOnUpdate = false);
  void SaveNow();

  // The held object as JSON, and replaced from JSON (throws nlohmann's errors on a mismatch) or
  // by a fresh default object.
  virtual nlohmann::json StoreJson() const = 0;
  virtual void LoadJson(const nlohmann::json& j) = 0;
  virtual void LoadDefault() = 0;

  // Throws std::out_of_range naming the member when a number in `stored` cannot be taken by
  // the member it lands on, judged by that member in `shape` (a default object as JSON): a
  // float that is not finite or lies beyond a float's range, or an integer member given a value
  // beyond 32 bits. Converting such a number would give garbage (or be undefined).
  static void CheckNumbersFit(const nlohmann::json& stored, const nlohmann::json& shape);

  bool isDirty = false;
  float saveInterval = 10;  // seconds between marking dirty and saving
  float savePassTime = 0;   // seconds waited so far while dirty
  std::string name;         // preference key
  std::type_index dataType;
};

template <class T>
class SDataOption final : public ISDataOption {
 public:
  explicit SDataOption(std::string optionName) : ISDataOption(std::move(optionName), typeid(T)) {}

  nlohmann::json StoreJson() const override { return nlohmann::json(data); }
  void LoadJson(const nlohmann::json& j) override {
    CheckNumbersFit(j, nlohmann::json(T{}));
    data = j.get<T>();
  }
  void LoadDefault() override { data = T{}; }

  T data{};
};

class SDataManager {
 public:
  static constexpr std::string_view SaveKey = "__Option_";
  static constexpr std::string_view PlaceSaveKey = "__PlaceOption_";

  static SDataManager& instance();

  void CheckInit() { _isInit = true; }
  bool isInit() const { return _isInit; }

  // The option of exactly type T, created and loaded on first use under the key prefix
  // (PlaceSaveKey for an empty package, SaveKey otherwise) + T::kTypeName.
  template <class T>
  static SDataOption<T>& GetOption();

  static void SaveDataNow(ISDataOption& option);
  // Every dirty option now (the app is quitting).
  static void SaveAllDataNow();
  // Every dirty option over the next frames, one per frame (the app came back).
  static void SaveAllDataOnFrame();
  // The preference store is flushed on the next update.
  static void NeedFlushData() { _needFlushData = true; }
  static bool needFlushData() { return _needFlushData; }

  // Once per frame: advances the dirty options' delays, writes at most one, flushes if asked.
  void Update();

  static const std::vector<std::unique_ptr<ISDataOption>>& options() { return _options; }
  // Drops every option and the flush request (tests).
  static void ResetForTests();

 private:
  static std::string KeyPrefix();
  static ISDataOption& AddOption(std::unique_ptr<ISDataOption> option);
  static void LoadData(ISDataOption& option);
  static void SaveData(ISDataOption& option);

  static inline std::vector<std::unique_ptr<ISDataOption>> _options;
  static inline bool _needFlushData = false;
  bool _isInit = false;
};

template <class T>
SDataOption<T>& SDataManager::GetOption() {
  for (const auto& option : _options)
    if (option->dataType == std::type_index(typeid(T))) return static_cast<SDataOption<T>&>(*option);
  return static_cast<SDataOption<T>&>(
      AddOption(std::make_unique<SDataOption<T>>(KeyPrefix() + std::string(T::kTypeName))));
}

}  // namespace Master
