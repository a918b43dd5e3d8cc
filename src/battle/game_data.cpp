#include "battle/game_data.h"

#include <string>

#include "engine/content.h"
#include "engine/log.h"

namespace battle {

namespace {

template <class T>
T& Cached(std::optional<T>& slot, std::string_view name) {
  if (!slot) slot = GameData::LoadTable<T>(name);
  return *slot;
}

}  // namespace

DataLevel& GameData::Levels() {
  if (!levels_) {
    DataLevel table = LoadTable<DataLevel>(kLevelTable);
    // Each spawn is a monster alive at once in the worst case; a schedule longer than any
    // battle can hold is refused with the other checks of the table.
    for (size_t i = 0; i < table.levels.size(); ++i)
      if (const size_t n = table.levels[i].listSwamp.size(); n > kMaxSpawns)
        throw engine::ContentError(engine::Content::DisplayPath("tables", kLevelTable),
                                   "levels[" + std::to_string(i) + "].listSwamp",
                                   "has " + std::to_string(n) + " spawns; a level takes at most " +
                                       std::to_string(kMaxSpawns));
    levels_ = std::move(table);
  }
  return *levels_;
}
DataMonter& GameData::Monters() {
  return Cached(monters_, kMonterTable);
}
DataPlants& GameData::Plants() {
  const bool fresh = !plants_;
  DataPlants& table = Cached(plants_, kPlantTable);
  // A record whose templates are missing cannot be placed; say which one once, at load, and
  // let the rest of the table play (the card refuses to place it).
  if (fresh) {
    const std::string file = engine::Content::DisplayPath("tables", kPlantTable);
    for (size_t i = 0; i < table.plants.size(); ++i) {
      const Plant& p = table.plants[i];
      const std::pair<const char*, const engine::TemplateRef*> refs[] = {
          {"PlantPrefab", &p.PlantPrefab}, {"plant", &p.plant}, {"PlantTemp", &p.PlantTemp}};
      for (const auto& [field, ref] : refs)
        if (ref->empty() || !engine::Content::Exists("templates", ref->name))
          engine::Debug::LogError(file + ": plants[" + std::to_string(i) + "] (\"" + p.name + "\")." + field +
                                  (ref->empty() ? ": no template" : ": no template \"" + ref->name + "\""));
    }
  }
  return table;
}
DataShop& GameData::Shop() {
  return Cached(shop_, kShopTable);
}
MutilLangue& GameData::Texts() {
  return Cached(texts_, kTextTable);
}

void GameData::Reset() {
  levels_.reset();
  monters_.reset();
  plants_.reset();
  shop_.reset();
  texts_.reset();
}

const nlohmann::json& GameData::Read(std::string_view name) {
  return engine::Content::Load("tables", name);
}

void GameData::Throw(std::string_view name, const std::string& what) {
  // The codec's message is "<entry path>: <problem>"; the path names the entry.
  const std::string file = engine::Content::DisplayPath("tables", name);
  const size_t cut = what.rfind(": ");
  if (cut == std::string::npos) throw engine::ContentError(file, "", what);
  throw engine::ContentError(file, what.substr(0, cut), what.substr(cut + 2));
}

engine::GameObject* TableResolver::ResolveObject(const engine::json& ref) {
  throw engine::FieldError("tables hold no object references, got " + ref.dump());
}

}  // namespace battle
