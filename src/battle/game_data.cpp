#include "battle/game_data.h"

#include <string>

#include "engine/content.h"

namespace battle {

namespace {

template <class T>
T& Cached(std::optional<T>& slot, std::string_view name) {
  if (!slot) slot = GameData::LoadTable<T>(name);
  return *slot;
}

}  // namespace

DataLevel& GameData::Levels() {
  return Cached(levels_, kLevelTable);
}
DataMonter& GameData::Monters() {
  return Cached(monters_, kMonterTable);
}
DataPlants& GameData::Plants() {
  return Cached(plants_, kPlantTable);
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
