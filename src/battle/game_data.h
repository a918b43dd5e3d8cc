#pragma once
// GameData: the five authored tables, read from content/tables/<name>.json on first use and
// shared by every reader for the rest of the process (the loadout's in-place sorts are seen
// by the battle, as with a shared asset). Decoding is strict: an unknown field or a value of
// the wrong kind throws engine::ContentError naming the file and the entry
// ("tables/DataLevel.json: levels: [3]: listSwamp: [0]: lastTime: expected a number").

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/data_level.h"
#include "battle/data_monter.h"
#include "battle/data_plants.h"
#include "battle/data_shop.h"
#include "battle/mutil_langue.h"

namespace battle {

class GameData {
 public:
  // Table file names under content/tables.
  static constexpr std::string_view kLevelTable = "DataLevel";
  static constexpr std::string_view kMonterTable = "DataMonter";
  static constexpr std::string_view kPlantTable = "DataPlants";
  static constexpr std::string_view kShopTable = "DataShop";
  static constexpr std::string_view kTextTable = "MutilLangue";
  // The most spawns one level's schedule holds: four times the longest authored one (61).
  // All of them at time 0 is the worst case; at this size it still plays out in seconds.
  static constexpr size_t kMaxSpawns = 250;

  // The cached tables; references stay valid until Reset.
  static DataLevel& Levels();
  static DataMonter& Monters();
  static DataPlants& Plants();
  static DataShop& Shop();
  static MutilLangue& Texts();

  // Reads one table file into a record; throws engine::ContentError.
  template <class T>
  static T LoadTable(std::string_view name);

  // Forgets the cached tables (tests, content reloads).
  static void Reset();

 private:
  [[noreturn]] static void Throw(std::string_view name, const std::string& what);
  static const nlohmann::json& Read(std::string_view name);

  static inline std::optional<DataLevel> levels_;
  static inline std::optional<DataMonter> monters_;
  static inline std::optional<DataPlants> plants_;
  static inline std::optional<DataShop> shop_;
  static inline std::optional<MutilLangue> texts_;
};

// Tables hold no object references; a reference in one is refused.
class TableResolver final : public engine::RefResolver {
 public:
  engine::GameObject* ResolveObject(const engine::json& ref) override;
  void Defer(std::function<void()> job) override { job(); }
};

template <class T>
T GameData::LoadTable(std::string_view name) {
  T out;
  TableResolver refs;
  try {
    engine::FieldCodec<T>::Decode(Read(name), out, refs);
  } catch (const engine::FieldError& e) {
    Throw(name, e.what());
  }
  return out;
}

}  // namespace battle
