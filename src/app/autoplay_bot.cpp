#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "battle/base_plant.h"
#include "battle/cell.h"
#include "battle/crow_skill.h"
#include "battle/game_data.h"
#include "battle/game_manager.h"
#include "battle/game_plant_item.h"
#include "battle/seeding.h"
#include "battle/monter_base.h"
#include "battle/boss.h"
#include "battle/base_oder.h"
#include "battle/skill_item.h"
#include "battle/sun.h"
#include "battle/sun_shine.h"
#include "engine/canvas.h"
#include "engine/content.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "screens/plant_and_skill.h"

namespace app {
namespace {

constexpr double kThinkEvery = 0.2;  // seconds of battle time between decisions

engine::Vec2 ScreenOfWorld(engine::Vec3 p) { return engine::Input::WorldToScreen(p.xy()); }

engine::Vec2 ScreenOfUi(engine::GameObject& o) {
  engine::Canvas* canvas = engine::FindCanvas(o);
  const engine::Vec2 local = engine::CanvasSpaceMatrix(o).Apply({0, 0});
  return canvas ? canvas->CanvasToScreenPoint(local) : engine::Input::WorldToScreen(o.position().xy());
}

bool CellOpen(battle::Cell& cell) {
  auto* box = cell.GetComponent<engine::Collider2D>();
  return box && box->enabled();
}

// Monsters (and bosses) alive in a row, with the x of the leftmost one.
struct RowThreat {
  int32_t count = 0;
  float leftmost = 1e9f;
  engine::GameObject* leader = nullptr;
};

std::vector<RowThreat> Threats(battle::GameManager& gm) {
  std::vector<RowThreat> rows(5);
  for (auto& h : gm.montersList) {
    engine::GameObject* m = h.Get();
    if (!m || m->IsDestroyed()) continue;
    auto* order = m->GetComponent<battle::BaseOder>();
    if (!order || order->row < 0 || order->row > 4) continue;
    auto* base = m->GetComponent<battle::MonterBase>();
    if (base && base->state == battle::MonterState::Dead) continue;
    auto* boss = m->GetComponent<battle::Boss>();
    if (boss && boss->state == battle::Boss::State::Dead) continue;
    RowThreat& t = rows[static_cast<size_t>(order->row)];
    ++t.count;
    if (m->position().x < t.leftmost) {
      t.leftmost = m->position().x;
      t.leader = m;
    }
  }
  return rows;
}

}  // namespace

std::optional<AutoplayBot::PlantInfo> AutoplayBot::Judge(const battle::Plant& p) {
  PlantInfo info{p.id, p.price, p.delay > 0 ? static_cast<float>(p.damage) / p.delay : static_cast<float>(p.damage), false};
  try {
    auto probe = engine::BuildTemplate(p.PlantPrefab.name);
    info.sun = probe->GetComponent<battle::SunShine>() != nullptr;
    if (probe->GetComponent<battle::CannonSoul>()) info.strength *= 0.3f;  // fires once
    // A short sight line only bites when the monster is already at the door.
    if (auto* plant = probe->GetComponent<battle::BasePlant>(); plant && plant->start && plant->end) {
      const float reach = std::fabs(plant->end->position().x - plant->start->position().x);
      info.strength *= std::clamp(reach / 6.0f, 0.15f, 1.0f);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("autoplay: plant template unreadable: ") + e.what());
    return std::nullopt;
  }
  return info;
}

const AutoplayBot::PlantInfo* AutoplayBot::Info(int32_t id) const {
  auto it = plants_.find(id);
  return it == plants_.end() ? nullptr : &it->second;
}

void AutoplayBot::BeforeFrame(engine::World& world) {
  if (!result_.empty()) return;
  battle::GameManager* gm = battle::GameManager::instance.Get();
  if (!gm) return;
  switch (gm->Phase()) {
    case battle::BattlePhase::Victory:
      result_ = "victory";
      return;
    case battle::BattlePhase::Defeat:
      result_ = "defeat";
      return;
    case battle::BattlePhase::Loadout:
      if (!loadoutDone_) DoLoadout(world, *gm);
      return;
    default:
      break;
  }
  if (idle_) return;
  // Taking over a battle someone else started: learn the plants it was started with.
  if (plants_.empty() && gm->dataPlants) {
    for (int32_t id : gm->listPlantSelected)
      for (const battle::Plant& p : gm->dataPlants->plants)
        if (p.id == id)
          if (auto info = Judge(p)) plants_[id] = *info;
    for (auto& h : gm->GridCell)  // what stands on the field already counts as shooters
      if (battle::Cell* c = h.Get(); c && c->hasPlant) placedSun_.emplace(c->id, false);
  }
  if (gesture_) {
    RunGesture(world);
    return;
  }
  if (engine::Time::time() < nextThink_) return;
  nextThink_ = engine::Time::time() + kThinkEvery;
  Think(world, *gm);
}

void AutoplayBot::DoLoadout(engine::World& world, battle::GameManager& gm) {
  auto* panel = world.FindObjectOfType<screens::PlantAndSkill>();
  battle::DataPlants* table = gm.dataPlants;
  // The panel builds its grid at its first frame; choosing before that would pick nothing.
  if (!panel || !table || panel->plants.empty()) return;
  loadoutDone_ = true;
  // Every plant the level allows, judged by what its template does: one sun maker, then
  // the strongest shooters per sun spent.
  std::vector<PlantInfo> unlocked;
  for (const battle::Plant& p : table->plants)
    if (gm.level >= p.levelUnlock)
      if (auto info = Judge(p)) unlocked.push_back(*info);
  std::vector<PlantInfo> chosen;
  auto sunIt = std::find_if(unlocked.begin(), unlocked.end(), [](const PlantInfo& i) { return i.sun; });
  if (sunIt != unlocked.end()) chosen.push_back(*sunIt);
  std::vector<PlantInfo> shooters;
  for (const PlantInfo& i : unlocked)
    if (!i.sun) shooters.push_back(i);
  // Mix: the cheapest shooter for the first defence, then the strongest per sun.
  std::sort(shooters.begin(), shooters.end(), [](const PlantInfo& a, const PlantInfo& b) {
    // The cheapest plant that really shoots across the lane opens the defence.
    const bool ra = a.strength >= 0.5f * static_cast<float>(a.price) / 100.0f, rb = b.strength >= 0.5f * static_cast<float>(b.price) / 100.0f;
    return ra != rb ? ra : a.price < b.price;
  });
  if (!shooters.empty()) {
    chosen.push_back(shooters.front());
    shooters.erase(shooters.begin());
  }
  std::sort(shooters.begin(), shooters.end(), [](const PlantInfo& a, const PlantInfo& b) {
    return a.strength / std::max(1, a.price) > b.strength / std::max(1, b.price);
  });
  for (const PlantInfo& i : shooters)
    if (chosen.size() < 5) chosen.push_back(i);
  for (const PlantInfo& i : unlocked)  // fill up (a level with few plants)
    if (chosen.size() < 5 && std::none_of(chosen.begin(), chosen.end(), [&](const PlantInfo& c) { return c.id == i.id; }))
      chosen.push_back(i);
  for (const PlantInfo& i : chosen) {
    plants_[i.id] = i;
    panel->ItemTableClick(i.id);
  }
  // Owned magic items: the damaging ones first.
  if (!idle_) {
    int32_t picked = 0;
    for (int32_t id : {5, 6, 0, 2, 3, 4, 1}) {
      if (picked >= 3) break;
      if (engine::PlayerPrefs::GetInt("PlayerItem_" + std::to_string(id), 0) > 0) {
        panel->ItemBarClick(id);
        ++picked;
      }
    }
  }
  panel->PlayClick();
}

void AutoplayBot::Think(engine::World& world, battle::GameManager& gm) {
  if (CollectSun(world)) return;
  if (UseItem(world, gm)) return;
  PlacePlant(world, gm);
}

bool AutoplayBot::CollectSun(engine::World& world) {
  std::erase_if(tapped_, [](const engine::Handle<engine::GameObject>& h) { return !h; });
  auto untapped = [&](const engine::GameObject* o) {
    return std::none_of(tapped_.begin(), tapped_.end(), [&](auto& h) { return h.Get() == o; });
  };
  // Most frames no sun waits to be tapped: the living suns say so without walking the scene.
  // Only when one might is the scene walked, so the first in scene order is still the one taken.
  if (std::none_of(battle::Sun::Living().begin(), battle::Sun::Living().end(), [&](const battle::Sun* sun) {
        const engine::GameObject* o = sun->gameObject();
        return (sun->state == 1 || sun->state == 2) && o && o->activeInHierarchy() && untapped(o);
      }))
    return false;
  for (battle::Sun* sun : world.FindObjectsOfType<battle::Sun>()) {
    if (sun->state != 1 && sun->state != 2) continue;
    engine::GameObject* o = sun->gameObject();
    if (!untapped(o)) continue;
    tapped_.emplace_back(o);
    const engine::Vec2 at = ScreenOfWorld(o->position());
    gesture_ = Gesture{{at, at}, 0};
    return true;
  }
  return false;
}

bool AutoplayBot::PlacePlant(engine::World& world, battle::GameManager& gm) {
  (void)world;
  const std::vector<RowThreat> threats = Threats(gm);
  // The field as it stands: open rows, free cells, plants per row.
  std::vector<battle::Cell*> cells;
  for (auto& h : gm.GridCell)
    if (battle::Cell* c = h.Get(); c && CellOpen(*c)) cells.push_back(c);
  if (cells.empty()) return false;
  std::vector<int32_t> openRows;
  for (battle::Cell* c : cells)
    if (std::find(openRows.begin(), openRows.end(), c->row) == openRows.end()) openRows.push_back(c->row);
  std::map<int32_t, int32_t> shooters, suns;
  for (battle::Cell* c : cells) {
    if (!c->hasPlant) continue;
    if (placedSun_.count(c->id) && placedSun_[c->id])
      ++suns[c->row];
    else
      ++shooters[c->row];
  }
  int32_t sunTotal = 0;
  for (auto& [r, n] : suns) sunTotal += n;
  const int32_t wantSuns = std::min<int32_t>(static_cast<int32_t>(openRows.size()) + 1, 2 + static_cast<int32_t>(openRows.size()) / 2);

  // Cards by what they are.
  battle::GamePlantItem* sunCard = nullptr;
  std::vector<battle::GamePlantItem*> shooterCards;
  for (auto& h : gm.plantSeleted) {
    battle::GamePlantItem* card = h.Get();
    if (!card || !card->gameObject()->activeInHierarchy() || card->id < 0) continue;
    const PlantInfo* info = Info(card->id);
    if (!info) continue;
    (info->sun ? sunCard : shooterCards.emplace_back(card)) = card;
  }
  std::sort(shooterCards.begin(), shooterCards.end(), [&](auto* a, auto* b) {
    return Info(a->id)->strength > Info(b->id)->strength;
  });

  // Which row needs a shooter most: monsters present and few shooters, then even cover.
  int32_t needRow = -1;
  float needScore = -1e9f;
  for (int32_t r : openRows) {
    const RowThreat& t = threats[static_cast<size_t>(r)];
    const float score = static_cast<float>(t.count) * 3.0f - static_cast<float>(shooters[r]) * 2.0f +
                        (t.count > 0 && shooters[r] == 0 ? 10.0f : 0.0f) + (t.leftmost < 2.0f ? 4.0f : 0.0f);
    if (score > needScore) {
      needScore = score;
      needRow = r;
    }
  }
  const bool danger = needRow >= 0 && threats[static_cast<size_t>(needRow)].count > 0 && shooters[needRow] == 0;

  auto freeCell = [&](int32_t row, bool leftmost) -> battle::Cell* {
    battle::Cell* best = nullptr;
    for (battle::Cell* c : cells) {
      if (c->row != row || c->hasPlant) continue;
      if (!leftmost && c->colum == 0 && sunCard) continue;  // keep the first column for sun
      if (!best || c->colum < best->colum) best = c;
    }
    return best;
  };
  auto place = [&](battle::GamePlantItem* card, battle::Cell* cell, bool isSun) {
    if (!card || !cell || gm.sunNumber < card->txtprice) return false;
    placedSun_[cell->id] = isSun;
    Drag(ScreenOfUi(*card->gameObject()), ScreenOfWorld(cell->gameObject()->position()));
    return true;
  };

  // Sun plants first while nothing threatens, never more than the field wants.
  if (sunCard && sunTotal < wantSuns && !danger) {
    int32_t row = openRows.front();
    for (int32_t r : openRows)
      if (suns[r] < suns[row]) row = r;
    if (place(sunCard, freeCell(row, true), true)) return true;
    if (sunTotal == 0) return false;  // save up for the first one
  }
  if (needRow < 0) return false;
  // The strongest shooter affordable; in danger, whatever is affordable right now.
  for (battle::GamePlantItem* card : shooterCards) {
    if (gm.sunNumber < card->txtprice) {
      if (!danger) continue;
      continue;
    }
    battle::Cell* cell = freeCell(needRow, false);
    if (!cell)
      for (int32_t r : openRows)
        if ((cell = freeCell(r, false))) break;
    return place(card, cell, false);
  }
  // Plenty of sun and every row covered: another sun plant pays off later.
  if (sunCard && gm.sunNumber >= 2 * sunCard->txtprice && sunTotal < wantSuns + 2) {
    int32_t row = openRows.front();
    for (int32_t r : openRows)
      if (suns[r] < suns[row]) row = r;
    return place(sunCard, freeCell(row, true), true);
  }
  return false;
}

bool AutoplayBot::UseItem(engine::World& world, battle::GameManager& gm) {
  battle::CrowSkill* bar = gm.ScrowInGame.Get();
  if (!bar) return false;
  const std::vector<RowThreat> threats = Threats(gm);
  // The monster nearest the lane end, if it is getting close.
  engine::GameObject* target = nullptr;
  float nearest = 1e9f;
  for (const RowThreat& t : threats)
    if (t.leader && t.leftmost < nearest) {
      nearest = t.leftmost;
      target = t.leader;
    }
  if (!target || nearest > 0.0f) return false;
  for (battle::SkillItem* slot : world.FindObjectsOfType<battle::SkillItem>()) {
    if (slot->lockClick || (slot->id != 5 && slot->id != 6)) continue;
    if (engine::PlayerPrefs::GetInt("PlayerItem_" + std::to_string(slot->id), 0) <= 0) continue;
    Drag(ScreenOfUi(*slot->gameObject()), ScreenOfWorld(target->position()));
    return true;
  }
  return false;
}

void AutoplayBot::Drag(engine::Vec2 from, engine::Vec2 to) {
  Gesture g;
  constexpr int kSteps = 6;
  for (int i = 0; i <= kSteps; ++i) g.points.push_back(from + (to - from) * (static_cast<float>(i) / kSteps));
  g.points.push_back(to);  // one still frame over the target before letting go
  gesture_ = std::move(g);
}

void AutoplayBot::RunGesture(engine::World& world) {
  Gesture& g = *gesture_;
  const engine::Vec2 p = g.points[g.next];
  if (g.next == 0)
    engine::Input::PointerDown(world, p);
  else
    engine::Input::PointerMove(world, p);
  if (++g.next >= g.points.size()) {
    engine::Input::PointerUp(world, p);
    gesture_.reset();
  }
}

AutoplayOutcome PlayLevel(engine::World& world, int32_t level, bool idle, const std::function<void()>& frame,
                          const std::function<bool()>& stop) {
  // The level is checked against the table first, in the player's count, so a level that
  // does not exist is named once and no battle is set up for it.
  size_t levels = 0;
  try {
    levels = battle::GameData::Levels().levels.size();
  } catch (const engine::ContentError& e) {
    return {std::string("the level table could not be read: ") + e.what(), 0};
  }
  if (level < 1 || static_cast<size_t>(level) > levels)
    return {"there is no level " + std::to_string(level) + " (the levels are 1 to " + std::to_string(levels) + ")", 0};
  battle::SeedPreferences(false, false, false);
  engine::PlayerPrefs::SetInt("Selected_Level", level - 1);
  if (engine::PlayerPrefs::GetInt("Unlock_Level", 1) < level) engine::PlayerPrefs::SetInt("Unlock_Level", level);
  try {
    engine::SceneManager::LoadSceneNow(world, "Game");
  } catch (const engine::ContentError& e) {
    return {std::string("the battle could not be loaded: ") + e.what(), 0};
  }
  battle::GameManager* gm = battle::GameManager::instance.Get();
  if (!gm || !gm->dataLevel || level < 1 || level > static_cast<int32_t>(gm->dataLevel->levels.size()))
    return {"there is no level " + std::to_string(level), 0};
  AutoplayBot bot(idle);
  const double start = engine::Time::time();
  const double limit = engine::Time::unscaledTime() + 3600;
  while (bot.Result().empty() && engine::Time::unscaledTime() < limit) {
    if (stop && stop()) return {"interrupted", engine::Time::time() - start};
    bot.BeforeFrame(world);
    frame();
  }
  return {bot.Result().empty() ? "timeout" : bot.Result(), engine::Time::time() - start};
}

}  // namespace app
