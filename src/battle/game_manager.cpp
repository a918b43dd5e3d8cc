/*
 * Runs one battle from loadout to result. Awake reads the selected level and the tables and opens
 * the loadout; StartGame takes the player's choices and starts OpeningSequence, which ends in
 * StartWaves. From there SpawnChain works through the level's schedule while FallingSun drops sun
 * beside it. monterCounter ties spawning to the ending: it starts at the schedule's length, drops
 * with each reported removal or skipped entry, and at zero starts VictorySequence; DefeadtedGame
 * starts the defeat instead. The result and pause dialogs stop the clock, and the button handlers
 * that resume or leave set it going again.
 */
#include "battle/game_manager.h"

#include <algorithm>
#include <string>

#include "battle/base_oder.h"
#include "battle/battle_dialog.h"
#include "battle/boss.h"
#include "battle/boss_phap_su.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/game_data.h"
#include "battle/game_sound.h"
#include "battle/gate_telepot.h"
#include "battle/gold_drop.h"
#include "battle/monter_attack.h"
#include "battle/monter_base.h"
#include "battle/prefs_keys.h"
#include "battle/sun.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"

namespace battle {

namespace {

constexpr int32_t kStartSun = 300;
constexpr int32_t kSunPerPickup = 50;
constexpr int32_t kGoldPerDrop = 10;
constexpr int32_t kGiftGold = 100;
// Balance assumed when no gold is stored yet, so a first gift stores 1000 + 100 = 1100.
constexpr int32_t kGiftDefaultGold = 1000;
constexpr float kFirstSunDelay = 5;
constexpr float kGateDelay = 0.3f;
constexpr float kGateSpacing = 3;
constexpr int32_t kRowCount = 5;

// Landing heights of the falling sun, per row (top lane first).
constexpr float kSunBandLow[kRowCount] = {0.7f, 0.0f, -0.63f, -1.52f, -1.89f};
constexpr float kSunBandHigh[kRowCount] = {1.07f, 0.6f, -0.06f, -0.6f, -1.52f};

void Error(const std::string& text) {
  engine::Debug::LogError("GameManager: " + text);
}

std::string LevelTablePath() {
  return engine::Content::DisplayPath("tables", GameData::kLevelTable);
}

std::string MonterTablePath() {
  return engine::Content::DisplayPath("tables", GameData::kMonterTable);
}

engine::Animator* AnimatorOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}

// The pause and result dialogs carry their BattleDialog next to their other components.
BattleDialog* DialogOf(engine::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* dialog = dynamic_cast<BattleDialog*>(component.get())) return dialog;
  return nullptr;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  level = engine::PlayerPrefs::GetInt(prefs::kSelectedLevel, 0);
  LevelUnlock = engine::PlayerPrefs::GetInt(prefs::kUnlockLevel, 0);
  totalGold = engine::PlayerPrefs::GetInt(prefs::kPlayerGold, 0);
  sunNumber = kStartSun;
  gold = 0;
  if (quietLogin) quietLogin();
  // Must precede CurrentLevel below, which returns null until dataLevel is set; NumberRow would
  // then keep its earlier value and CloseLanes would work from that.
  LoadTables();
  for (size_t i = 0; i < GridCell.size(); ++i) {
    if (Cell* cell = GridCell[i].Get())
      cell->id = static_cast<int32_t>(i);
    else
      Error("GridCell[" + std::to_string(i) + "] is not set");
  }
  if (const battle::Level* record = CurrentLevel()) NumberRow = record->NumberRow;
  CloseLanes();
  ShowLoadout();
  phase_ = BattlePhase::Loadout;
}

void GameManager::OnDestroy() {
  // A newer manager may already hold the static handle; the test keeps the older one from clearing
  // it.
  if (instance == this) instance.Reset();
}

// Each table has its own try block, so one unreadable file does not keep the others from loading.
// The pointer of a failed table is not assigned, which is why its readers test it for null.
void GameManager::LoadTables() {
  try {
    dataLevel = &GameData::Levels();
  } catch (const engine::ContentError& e) {
    // Levels also throws for a schedule above kMaxSpawns, so a single overlong level leaves the
    // whole level table unloaded.
    Error(std::string("level table unreadable: ") + e.what());
  }
  try {
    dataMonter = &GameData::Monters();
  } catch (const engine::ContentError& e) {
    Error(std::string("monster table unreadable: ") + e.what());
  }
  try {
    dataPlants = &GameData::Plants();
  } catch (const engine::ContentError& e) {
    Error(std::string("plant table unreadable: ") + e.what());
  }
  if (dataLevel && !CurrentLevel())
    Error("level " + std::to_string(level) + " is not in " + LevelTablePath() + " (" +
          std::to_string(LevelCount()) + " levels); playing an empty field");
}

// Null when the table is missing or level lies outside 0 to LevelCount() - 1; with 10 levels, 9 is
// the last valid index. Callers treat null as an empty field. The pointer leads into the shared
// table and is valid until GameData::Reset.
const battle::Level* GameManager::CurrentLevel() const {
  if (!dataLevel || level < 0 || level >= LevelCount()) return nullptr;
  return &dataLevel->levels[static_cast<size_t>(level)];
}

int32_t GameManager::LevelCount() const {
  return dataLevel ? static_cast<int32_t>(dataLevel->levels.size()) : 0;
}

// Row 2 has no cover, so rows 3 and 4 use covers 2 and 3: with NumberRow 3, rows 0 and 4 close
// through covers 0 and 3. A NumberRow other than 1 or 3 leaves the whole field open.
// ChooseSpawnRow has to agree with these rows, or monsters would come down a covered lane.
void GameManager::CloseLanes() {
  std::vector<int32_t> closedRows;
  std::vector<size_t> covers;  // RoadBlocking holds the covers of rows 0, 1, 3 and 4
  if (NumberRow == 1) {
    closedRows = {0, 1, 3, 4};
    covers = {0, 1, 2, 3};
  } else if (NumberRow == 3) {
    closedRows = {0, 4};
    covers = {0, 3};
  } else {
    return;
  }
  for (size_t c : covers) {
    if (c < RoadBlocking.size() && RoadBlocking[c])
      RoadBlocking[c]->SetActive(true);
    else
      Error("lane cover RoadBlocking[" + std::to_string(c) + "] is not set");
  }
  // A dragged card finds cells through their boxes, so a disabled box closes the cell.
  for (const auto& handle : GridCell) {
    Cell* cell = handle.Get();
    if (!cell || std::find(closedRows.begin(), closedRows.end(), cell->row) == closedRows.end())
      continue;
    if (auto* box = cell->GetComponent<engine::Collider2D>()) box->SetEnabled(false);
  }
}

void GameManager::ShowLoadout() {
  if (PlantsAndSkillTables)
    PlantsAndSkillTables->SetActive(true);
  else
    Error("PlantsAndSkillTables is not set; no loadout to show");
}

// ---- start and opening --------------------------------------------------------------

void GameManager::StartGame(const std::vector<int32_t>& plants,
                            const std::vector<int32_t>& magics) {
  // A second play would run a second opening and a second schedule over the first.
  if (phase_ != BattlePhase::Loadout) {
    engine::Debug::LogWarning("GameManager: StartGame ignored, the battle has already started");
    return;
  }
  listPlantSelected = plants;
  listMagicSeleted = magics;
  // Goes through the cards, not the choices: a card without a usable choice is hidden, and choices
  // beyond the last card are not shown.
  for (size_t i = 0; i < plantSeleted.size(); ++i) {
    GamePlantItem* card = plantSeleted[i].Get();
    if (!card) {
      Error("plantSeleted[" + std::to_string(i) + "] is not set");
      continue;
    }
    bool show = false;
    if (i < plants.size()) {
      const int32_t position = plants[i];
      if (dataPlants && position >= 0 &&
          position < static_cast<int32_t>(dataPlants->plants.size())) {
        card->SetPlantData(dataPlants->plants[static_cast<size_t>(position)]);
        show = true;
      } else {
        Error("chosen plant " + std::to_string(position) + " is not in the plant table");
      }
    }
    card->gameObject()->SetActive(show);
  }
  phase_ = BattlePhase::Opening;
  StartCoroutine(OpeningSequence());
}

// The waits add up to 2 + 3 + 2 + 7 + 2 + 1 + 5 = 22 seconds before StartWaves. A missing object
// or animator loses its own cue but does not shift the later ones.
engine::Task GameManager::OpeningSequence() {
  co_await engine::Wait(2);
  if (auto* camera = AnimatorOf(GameCamera.Get())) camera->SetTrigger("left");
  CreatePreviewMonsters();
  co_await engine::Wait(3);
  if (auto* camera = AnimatorOf(GameCamera.Get())) camera->SetTrigger("right");
  co_await engine::Wait(2);
  if (auto* banner = AnimatorOf(Cooldown.Get())) banner->SetTrigger("show");
  co_await engine::Wait(7);
  StartCoroutine(CannonReveal());
  co_await engine::Wait(2);
  if (HubManager* hub = GameHub.Get()) {
    if (auto* animator = AnimatorOf(hub->gameObject())) animator->SetBool("show", true);
    hub->UpdateEnegyBar(sunNumber);
  } else {
    Error("GameHub is not set");
  }
  co_await engine::Wait(1);
  if (LevelText)
    LevelText->text =
        engine::PlayerPrefs::GetString(prefs::kLevelText, "1") + std::to_string(level + 1);
  if (CrowSkill* bar = ScrowInGame.Get()) {
    bar->Init(listMagicSeleted);
    bar->Show();
  } else {
    Error("ScrowInGame is not set; no magic-item bar");
  }
  co_await engine::Wait(5);
  StartWaves();
}

void GameManager::CreatePreviewMonsters() {
  const battle::Level* record = CurrentLevel();
  if (!record || record->defaultMonter.empty()) return;
  engine::GameObject* top = swampPosition.size() > 0 ? swampPosition[0].Get() : nullptr;
  engine::GameObject* bottom = swampPosition.size() > 4 ? swampPosition[4].Get() : nullptr;
  if (!top || !bottom) {
    Error("spawn points 0 and 4 are needed for the preview monsters");
    return;
  }
  const engine::Vec3 p0 = top->position();
  const float y4 = bottom->position().y;
  for (const auto& preview : record->defaultMonter) {
    const float x = engine::Random::Range(p0.x - 0.1f, p0.x + 0.1f);
    const float y = engine::Random::Range(y4, p0.y);
    // Previews enter neither montersList nor monterCounter, so their removal does not count toward
    // the victory. Created 2 seconds into the opening and destroyed 8 later, they are gone before
    // the waves begin at 22.
    if (engine::GameObject* monster = engine::Instantiate(preview, {x, y, y - 3}))
      StartCoroutine(DestroyAfter(monster, 8));
  }
}

engine::Task GameManager::CannonReveal() {
  co_await engine::Wait(0.5);
  for (size_t i = 0; i < CanonList.size(); ++i) {
    if (CannonSoul* cannon = CanonList[i].Get()) {
      cannon->gameObject()->SetActive(true);
      // The slot's index serves as the cannon's row, here and in GoldReward, so the order of
      // CanonList must follow the lanes.
      BaseOder::FindChildSetRow(cannon->gameObject(), static_cast<int32_t>(i));
    } else {
      Error("CanonList[" + std::to_string(i) + "] is not set");
    }
    co_await engine::Wait(0.2);
  }
}

// ---- waves --------------------------------------------------------------------------

void GameManager::StartWaves() {
  montersList.clear();
  const battle::Level* record = CurrentLevel();
  // Entries count from the start, not once they have spawned. Killing the first two monsters of a
  // three-entry schedule early leaves the counter at 1, so the battle goes on until the third is
  // removed or skipped.
  monterCounter = record ? static_cast<int32_t>(record->listSwamp.size()) : 0;
  // Each lastTime is the delay after the previous entry, so the sum is the moment of the last
  // spawn: 5, 10 and 10 give 25.
  maxTime = 0;
  if (record)
    for (const Swamp& entry : record->listSwamp) maxTime += entry.lastTime;
  if (record && record->listSwamp.empty())
    Error(LevelTablePath() + ": levels: [" + std::to_string(level) +
          "]: listSwamp is empty; this level cannot be won");
  if (battle::MonstersBar* bar = MonstersBar.Get())
    bar->Init(maxTime);
  else
    Error("MonstersBar is not set");
  phase_ = BattlePhase::Waves;
  StartCoroutine(SpawnChain());
  GameSoundPlayer::Play(GameSound::WavesStart);
  StartCoroutine(FallingSun(kFirstSunDelay));
}

engine::Task GameManager::SpawnChain() {
  for (;;) {
    const battle::Level* record = CurrentLevel();
    const int32_t count = record ? static_cast<int32_t>(record->listSwamp.size()) : 0;
    if (curMontSwamp < 0 || curMontSwamp >= count) {
      engine::Debug::Log("No more monster");
      co_return;
    }
    const int32_t index = curMontSwamp;
    // Copied because the coroutine sleeps next: the copy stays usable even if the table is reset
    // meanwhile.
    const Swamp entry = record->listSwamp[static_cast<size_t>(index)];
    co_await engine::Wait(entry.lastTime);
    // A skipped entry can never be removed, so it no longer counts toward the victory.
    if (!SpawnEntry(entry, index)) CountRemoval();
    ++curMontSwamp;
    if (curMontSwamp < count) {
      if (battle::MonstersBar* bar = MonstersBar.Get()) bar->updateTime(entry.lastTime);
    }
  }
}

// The integer Range leaves out its upper bound, so (1, 4) gives rows 1, 2 and 3, the lanes
// CloseLanes keeps open for NumberRow 3.
int32_t GameManager::ChooseSpawnRow() const {
  if (NumberRow == 1) return 2;
  if (NumberRow == 3) return engine::Random::Range(1, 4);
  return engine::Random::Range(0, kRowCount);
}

// Returns false when nothing was created, which SpawnChain counts as a removal. A monster whose
// prefab lacks the expected component is logged but still listed and reported as spawned.
bool GameManager::SpawnEntry(const Swamp& entry, int32_t index) {
  const std::string where = LevelTablePath() + ": levels: [" + std::to_string(level) +
                            "]: listSwamp: [" + std::to_string(index) + "]";
  const int32_t monsterCount = dataMonter ? static_cast<int32_t>(dataMonter->monters.size()) : 0;
  if (entry.monterId < 0 || entry.monterId >= monsterCount) {
    engine::Debug::LogError(where + ": monterId " + std::to_string(entry.monterId) + " is not in " +
                            MonterTablePath() + " (" + std::to_string(monsterCount) +
                            " monsters); entry skipped");
    return false;
  }
  const Monter& record = dataMonter->monters[static_cast<size_t>(entry.monterId)];
  const int32_t row = ChooseSpawnRow();
  engine::GameObject* spawn =
      static_cast<size_t>(row) < swampPosition.size() ? swampPosition[row].Get() : nullptr;
  if (!spawn) {
    engine::Debug::LogError(where + ": spawn point swampPosition[" + std::to_string(row) +
                            "] is not set; entry skipped");
    return false;
  }
  engine::GameObject* monster = engine::Instantiate(record.prefab, spawn->position());
  if (!monster) {
    engine::Debug::LogError(where + ": monster " + std::to_string(entry.monterId) + " (" +
                            MonterTablePath() + ") has no usable prefab \"" + record.prefab.name +
                            "\"; entry skipped");
    return false;
  }
  BaseOder::FindChildSetRow(monster, row);
  if (record.type == Monter::Type::Boss) {
    if (Boss* boss = monster->GetComponent<Boss>()) {
      boss->SetData(record);
      boss->SetWalk();
    } else {
      engine::Debug::LogError(where + ": boss prefab \"" + record.prefab.name +
                              "\" carries no Boss component");
    }
  } else if (MonterBase* walker = monster->GetComponent<MonterBase>()) {
    walker->SetData(record);
    walker->SetWalk();
  } else {
    engine::Debug::LogError(where + ": monster prefab \"" + record.prefab.name +
                            "\" carries no MonterBase component");
  }
  montersList.emplace_back(monster);
  return true;
}

engine::Task GameManager::FallingSun(float delay) {
  // Applies to the first round; afterwards timeDelaySun is read again after each sun, so a changed
  // value takes effect from the next wait.
  float wait = delay;
  for (;;) {
    co_await engine::Wait(wait);
    // Every row gets sun, also the closed lanes: the sky does not know about covers.
    const int32_t row = engine::Random::Range(0, kRowCount);
    const float x = static_cast<float>(engine::Random::Range(-1, 4));
    const float y = engine::Random::Range(kSunBandLow[row], kSunBandHigh[row]);
    CreateSun(row, x, y);
    wait = timeDelaySun;
  }
}

void GameManager::CreateSun(int32_t sunRow, float x, float y) {
  engine::GameObject* object = engine::Instantiate(sunPrefab, {x, y, -8});
  if (!object) {
    Error("sunPrefab \"" + sunPrefab.name + "\" could not be created");
    return;
  }
  if (Sun* sun = object->GetComponent<Sun>())
    sun->Init(0, sunRow, x, y);
  else
    Error("sunPrefab \"" + sunPrefab.name + "\" carries no Sun component");
}

void GameManager::CreateGoldDrop(int32_t dropRow, engine::Vec3 at) {
  engine::GameObject* object = engine::Instantiate(GoldDropPrefab, at);
  if (!object) {
    Error("GoldDropPrefab \"" + GoldDropPrefab.name + "\" could not be created");
    return;
  }
  if (GoldDrop* drop = object->GetComponent<GoldDrop>())
    drop->Init(1, dropRow, at.x, at.y);
  else
    Error("GoldDropPrefab \"" + GoldDropPrefab.name + "\" carries no GoldDrop component");
}

// ---- reports from battle objects ----------------------------------------------------

void GameManager::SubSun(int32_t value) {
  // A price above the stock is dropped without any report, so the caller has to compare with
  // SunNumber first. With 50 sun, a price of 75 leaves 50.
  if (sunNumber < value) return;
  sunNumber -= value;
  if (HubManager* hub = GameHub.Get()) hub->SubEnegy(sunNumber);
}

void GameManager::UpdateSun(engine::GameObject* sun) {
  if (!sun) return;
  sunNumber += kSunPerPickup;
  if (HubManager* hub = GameHub.Get()) hub->UpdateEnegyBar(sunNumber);
}

int32_t GameManager::SunNumber() const {
  return sunNumber;
}

int32_t GameManager::LiveMonsterCount() const {
  // Counts live handles instead of taking the list's size: a monster destroyed elsewhere, as
  // EndGame does, leaves an empty handle behind until the next UpdateListMonter.
  return static_cast<int32_t>(
      std::count_if(montersList.begin(), montersList.end(), [](const auto& h) { return bool(h); }));
}

void GameManager::UpdateListMonter(engine::GameObject* monter) {
  // After the victory the counter stays at 0 and late reports change nothing.
  if (monterCounter <= 0) return;
  // Sweeps out handles of vanished monsters along with the reported one. The counter drops by one
  // per call, not per erased handle, so a monster should be reported once.
  std::erase_if(montersList, [monter](const auto& h) { return !h || h == monter; });
  engine::Destroy(monter);
  CountRemoval();
}

// Serves kills and skipped entries alike. The test at the top lets the step to 0 happen once, so
// VictorySequence is not started again.
void GameManager::CountRemoval() {
  if (monterCounter <= 0) return;
  --monterCounter;
  if (monterCounter <= 0) {
    monterCounter = 0;
    phase_ = BattlePhase::Victory;
    StartCoroutine(VictorySequence());
  }
}

void GameManager::DefeadtedGame() {
  // A repeated report must not save Defeat as the earlier phase, or Continue would have nothing to
  // return to.
  if (phase_ != BattlePhase::Defeat) phaseBeforeDefeat_ = phase_;
  phase_ = BattlePhase::Defeat;
  StartCoroutine(DefeatSequence());
}

void GameManager::UpdateGold(engine::GameObject* /*source*/) {
  gold += kGoldPerDrop;
}

// Creates one effect on one randomly picked cell, cells of closed lanes included. The cell gives
// the effect its place and row; which rows are hurt depends on the MonterAttack's own ExploType.
void GameManager::CreateEffectAll(engine::TemplateRef effect, int32_t damage) {
  if (GridCell.empty()) {
    Error("CreateEffectAll without cells");
    return;
  }
  const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(GridCell.size()));
  Cell* cell = GridCell[static_cast<size_t>(pick)].Get();
  if (!cell) {
    Error("GridCell[" + std::to_string(pick) + "] is not set");
    return;
  }
  engine::GameObject* object = engine::Instantiate(effect, cell->gameObject()->position());
  if (!object) return;  // Instantiate has logged why
  if (auto* attack = object->GetComponentInChildren<MonterAttack>(true)) {
    attack->SetRowOder(cell->row);
    attack->SetDamage(damage);
  } else {
    Error("effect \"" + effect.name + "\" carries no MonterAttack");
  }
}

void GameManager::CreateTelepotGate(engine::TemplateRef gate, engine::GameObject* place,
                                    engine::GameObject* boss) {
  StartCoroutine(TelepotGatePair(std::move(gate), place, boss, kGateDelay));
}

// The coroutine outlives the call that started it, so the template is held by value and the
// objects by handles, which test false once their object is destroyed.
engine::Task GameManager::TelepotGatePair(engine::TemplateRef gate,
                                          engine::Handle<engine::GameObject> place,
                                          engine::Handle<engine::GameObject> boss, float delay) {
  if (!place) {
    Error("CreateTelepotGate without a place");
    co_return;
  }
  // Position and row are read before the wait, so the exit gate can still be set up if the place
  // or the boss vanishes meanwhile.
  const engine::Vec3 at = place->position();
  int32_t row = 0;
  if (boss) {
    if (auto* oder = boss->GetComponent<BaseOder>()) row = oder->row;
  }
  // The captured references point at parameters and locals in the coroutine's frame, which survive
  // the wait, so the lambda works for the exit gate as well.
  auto setUp = [&](engine::GameObject* object, GateType type) -> GateTelepot* {
    if (auto* area = object->GetComponent<BulletAutoDestroy>()) area->SetRowOder(row);
    GateTelepot* telepot = object->GetComponent<GateTelepot>();
    if (telepot)
      telepot->type = type;
    else
      Error("gate \"" + gate.name + "\" carries no GateTelepot");
    return telepot;
  };
  engine::GameObject* entry = engine::Instantiate(gate, at);
  if (!entry) co_return;
  setUp(entry, GateType::In);
  if (auto* area = entry->GetComponent<engine::Collider2D>()) area->SetEnabled(true);
  // A handle, since the entry gate may be destroyed during the wait; it is tested again before the
  // link is made.
  engine::Handle<GateTelepot> entryGate = entry->GetComponent<GateTelepot>();
  co_await engine::Wait(delay);
  engine::GameObject* exit = engine::Instantiate(gate, {at.x - kGateSpacing, at.y, at.z});
  if (!exit) co_return;
  GateTelepot* exitGate = setUp(exit, GateType::Out);
  if (entryGate && exitGate) entryGate->gateOut = exitGate;
}

void GameManager::SaveBossPhapSu(engine::GameObject* boss) {
  // First come, first kept: a second boss is ignored while the first lives, and can register once
  // that handle is empty.
  if (!phapSu) phapSu = boss;
}

void GameManager::UpManaForPhaSu() {
  if (!phapSu) return;
  if (auto* mage = phapSu->GetComponent<BossPhapSu>()) mage->AddMana(1);
}

int32_t GameManager::Level() const {
  return level;
}

DataPlants& GameManager::GetPlantData() {
  if (!dataPlants) {
    // Static because a reference is returned, and cleared at each call because a caller may have
    // filled it through that reference.
    static DataPlants empty;
    empty.plants.clear();
    Error("the plant table is not loaded");
    return empty;
  }
  return *dataPlants;
}

// ---- the end of the battle ----------------------------------------------------------

engine::Task GameManager::GoldReward() {
  co_await engine::Wait(1);
  for (size_t i = 0; i < CanonList.size(); ++i) {
    CannonSoul* cannon = CanonList[i].Get();
    if (!cannon || cannon->reloaded) continue;  // a spent cannon pays nothing
    CreateGoldDrop(static_cast<int32_t>(i), cannon->gameObject()->position());
    co_await engine::Wait(0.2);
  }
}

engine::Task GameManager::VictorySequence() {
  GameSoundPlayer::Play(GameSound::Victory);
  StartCoroutine(GoldReward());
  // GoldReward runs during this wait; its drops have to appear before the clock stops and gold
  // goes to the dialog. Five paying cannons need 1 + 5 * 0.2 = 2 seconds.
  co_await engine::Wait(6);
  // Read afresh because the stored gold may differ from what Awake saw; IncreateRuby, for one,
  // changes the preference without updating totalGold.
  totalGold = engine::PlayerPrefs::GetInt(prefs::kPlayerGold, 0);
  // level counts from 0 and LevelUnlock from 1. With 10 levels, winning level 4 at LevelUnlock 5
  // stores 6, winning level 9 at 10 stores min(11, 10) = 10, and winning level 2 at 5 stores
  // nothing.
  if (LevelUnlock == level + 1) {
    // The highest unlocked level was won: open the next, never beyond the last level.
    engine::PlayerPrefs::SetInt(prefs::kUnlockLevel, std::min(LevelUnlock + 1, LevelCount()));
    engine::PlayerPrefs::Save();
  }
  engine::Time::SetTimeScale(0);
  OpenDialog(GameVictory, "GameVictory", gold, totalGold);
}

// Stores nothing, unlike the victory. Continue, Replay, Menu, Next and BackToLevel each restart
// the clock stopped here.
engine::Task GameManager::DefeatSequence() {
  GameSoundPlayer::Play(GameSound::Defeat);
  co_await engine::Wait(1);
  totalGold = engine::PlayerPrefs::GetInt(prefs::kPlayerGold, 0);
  engine::Time::SetTimeScale(0);
  OpenDialog(GameDefead, "GameDefead", gold, totalGold);
}

// Takes a handle because the target may already be gone when the wait ends.
engine::Task GameManager::DestroyAfter(engine::Handle<engine::GameObject> target, float seconds) {
  co_await engine::Wait(seconds);
  if (target) engine::Destroy(target.Get());
}

void GameManager::OpenDialog(const engine::Handle<engine::GameObject>& dialog, const char* name,
                             int32_t goldDrop, int32_t goldTotal) {
  engine::GameObject* object = dialog.Get();
  if (!object) {
    Error(std::string(name) + " is not set");
    return;
  }
  if (auto* animator = AnimatorOf(object)) animator->SetBool("show", true);
  if (BattleDialog* view = DialogOf(object))
    view->Init(goldDrop, goldTotal);
  else
    Error(std::string(name) + " carries no battle dialog");
}

// ---- buttons and dialogs ------------------------------------------------------------

void GameManager::PauseClick() {
  GameSoundPlayer::ButtonPress();
  ShowPause();
}

void GameManager::ShowPause() {
  engine::Time::SetTimeScale(0);
  OpenDialog(GamePause, "GamePause", 0, 0);
}

void GameManager::Continue() {
  engine::Time::SetTimeScale(1);
  // Continuing from a defeat resumes the battle where it stood.
  if (phase_ == BattlePhase::Defeat) phase_ = phaseBeforeDefeat_;
}

void GameManager::Replay() {
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene("Game");
}

void GameManager::Menu() {
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene("Menu");
}

void GameManager::Next() {
  engine::Time::SetTimeScale(1);
  // With 10 levels, level 9 goes to the "Level" scene. Without a level table LevelCount() is 0 and
  // level 0 takes this way too.
  if (level >= LevelCount() - 1) {
    engine::SceneManager::LoadScene("Level");
    return;
  }
  // Saved before the scene loads, since the next battle's Awake takes its level from this
  // preference.
  engine::PlayerPrefs::SetInt(prefs::kSelectedLevel, level + 1);
  engine::PlayerPrefs::Save();
  engine::SceneManager::LoadScene("Game");
}

void GameManager::BackToLevel() {
  // Every way out of the battle leaves the clock running again.
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene("Menu");
}

void GameManager::IncreateRuby() {
  engine::PlayerPrefs::SetInt(
      prefs::kPlayerGold,
      engine::PlayerPrefs::GetInt(prefs::kPlayerGold, kGiftDefaultGold) + kGiftGold);
  engine::PlayerPrefs::Save();
  OKGift();
}

void GameManager::OKGift() {
  if (auto* animator = AnimatorOf(OKGiftBox.Get())) animator->SetBool("show", true);
}

void GameManager::HaveGiftOK() {
  if (auto* animator = AnimatorOf(OKGiftBox.Get())) animator->SetBool("show", false);
  // Runs on closing the box, not when the gift is stored; the callback is optional.
  if (refreshShopGold) refreshShopGold();
}

}  // namespace battle
