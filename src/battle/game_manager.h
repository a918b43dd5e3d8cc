#pragma once
// GameManager: the battle being played in the scene "Game".
//
// How the battle objects find each other
// - GameManager is the battle's single instance, reached as GameManager::instance (a weak
//   handle: it reads empty once the battle scene is gone). Plants, monsters, bosses, pickups,
//   cards and skill slots report to it directly; nothing else holds a global.
// - CrowSkill keeps its own per-battle single instance (later duplicates destroy themselves);
//   screens::SoundManager and screens::ScreenOrientationController are per process.
// - Every other link is a sibling, child or parent lookup on the engine's object tree: a plant
//   finds its HealPlants beside it, a monster finds Movement and MonterHealth beside it, a body
//   part (Body, Seld, Weapon) reaches its monster as its grandparent, effects find BaseOder.
// - Objects made from templates are configured through the named notifications "SetRowOder",
//   "SetOderByRow" and "SetDamage" (one integer), so the creator does not need to know which
//   components a template carries; HealPlants tells its plant "DeadthState" and "RebonState".
// - Battle code plays game sounds through GameSoundPlayer and reaches the pause and result
//   dialogs through the BattleDialog interface, so battle never includes the screens module.
// - Property assignments of the object model are SetX(value) operations, property reads X();
//   tables come from GameData (shared, so an in-place sort is seen by every reader).
//
// Who owns which timed sequence
// - GameManager: OpeningSequence, SpawnChain, FallingSun, CannonReveal, GoldReward,
//   VictorySequence, DefeatSequence, TelepotGatePair, DestroyAfter (preview monsters).
// - CrowSkill: Reveal. SkillItem: CooldownStep. BasePlant and its classes: Activate,
//   AttackAnimation, Shoot (CannonSoul also Reload). HealPlants: Death, PowerBuff, SpeedBuff
//   (the buffs' handles are kept so a new buff cancels the running one).
// - MonterBase: StartWalk, BiteAnimation, BiteHit, Death. Boss: StartRunning, EndOfAttack,
//   Death; BossPhapSu also RegisterLater, FireBall, FireRain, ManaRefill; BossLuoiHai OpenGates.
// - Effects: BulletAutoDestroy and MonterAttack RemoveAfter, BulletAutoDestroy Poison.
// - Screens: the dialogs' CountUp, ImageShake Shake, AnimationSnap Snap, GameLoadManager
//   Loading, Finish QuitLater.
// Every wait is in battle time unless it says real time, so time scale 0 pauses all of them.

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/cannon_soul.h"
#include "battle/cell.h"
#include "battle/crow_skill.h"
#include "battle/data_level.h"
#include "battle/data_monter.h"
#include "battle/data_plants.h"
#include "battle/game_plant_item.h"
#include "battle/hub_manager.h"
#include "battle/monsters_bar.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {
// Where the battle stands, for the driver, bots and tests.
enum class BattlePhase : int32_t { Loadout = 0, Opening = 1, Waves = 2, Victory = 3, Defeat = 4 };
}  // namespace battle
BW_ENUM_NAMES(battle::BattlePhase, {battle::BattlePhase::Loadout, "loadout"},
              {battle::BattlePhase::Opening, "opening"}, {battle::BattlePhase::Waves, "waves"},
              {battle::BattlePhase::Victory, "victory"}, {battle::BattlePhase::Defeat, "defeat"});

namespace battle {

class GameManager : public ::engine::Component {
  BW_COMPONENT(GameManager, ::engine::Component)
 public:
  // The battle of the loaded scene; empty outside the battle scene.
  static inline engine::Handle<GameManager> instance;
  // Quiet re-login of the remembered account, run at every battle creation. The account
  // layer installs it; until then nothing happens.
  static inline std::function<void()> quietLogin;
  // Refreshes the shop's gold display after a gift was confirmed; installed by the shop.
  static inline std::function<void()> refreshShopGold;

  // Battle state.
  int32_t level = 0;          // position of the level played, from "Selected_Level"
  int32_t LevelUnlock = 0;    // "Unlock_Level" at creation
  int32_t sunNumber = 300;    // sun available for placing plants
  int32_t gold = 0;           // gold earned in this battle
  int32_t totalGold = 0;      // saved gold, from "PlayerGold_"
  int32_t NumberRow = 5;      // lanes in play, copied from the level record
  float maxTime = 0;          // sum of the schedule's delays, seconds
  int32_t curMontSwamp = 0;   // next schedule entry to spawn
  int32_t monterCounter = 0;  // scheduled monsters not yet removed
  std::vector<engine::Handle<engine::GameObject>> montersList;  // spawned monsters still alive
  float timeDelaySun = 5;                     // seconds between falling suns after the first
  std::vector<int32_t> listPlantSelected;     // plant positions chosen on the loadout
  std::vector<int32_t> listMagicSeleted;      // magic-item ids chosen on the loadout
  engine::Handle<engine::GameObject> phapSu;  // first boss registered for mana
  // Scene references, authored in the battle scene.
  engine::Handle<engine::GameObject> GameCamera;  // carries the camera Animator
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::GameObject>
      PlantsAndSkillTables;                      // the loadout panel (screens::PlantAndSkill)
  engine::Handle<engine::GameObject> OKGiftBox;  // gift confirmation panel (Animator flag "show")
  engine::Handle<engine::GameObject> GamePause;  // carries a BattleDialog and an Animator
  engine::Handle<engine::GameObject> GameVictory;
  engine::Handle<engine::GameObject> GameDefead;
  engine::Handle<CrowSkill> ScrowInGame;
  engine::Handle<HubManager> GameHub;
  engine::Handle<battle::MonstersBar> MonstersBar;
  engine::Handle<engine::GameObject> Cooldown;  // countdown banner (Animator trigger "show")
  engine::TemplateRef GoldDropPrefab;
  std::vector<engine::Handle<CannonSoul>> CanonList;  // position = row
  std::vector<engine::Handle<Cell>> GridCell;         // every field cell; position = cell id
  std::vector<engine::Handle<engine::GameObject>> swampPosition;  // spawn points, position = row
  std::vector<engine::Handle<engine::GameObject>>
      RoadBlocking;                                         // lane covers of rows 0, 1, 3 and 4
  std::vector<engine::Handle<GamePlantItem>> plantSeleted;  // battle plant cards
  engine::TemplateRef sunPrefab;
  // The tables, shared with GameData (not authored).
  DataLevel* dataLevel = nullptr;
  DataMonter* dataMonter = nullptr;
  DataPlants* dataPlants = nullptr;

  template <class B>
  static void Describe(B& b) {
    b.Field("level", &GameManager::level);
    b.Field("LevelUnlock", &GameManager::LevelUnlock);
    b.Field("sunNumber", &GameManager::sunNumber);
    b.Field("gold", &GameManager::gold);
    b.Field("totalGold", &GameManager::totalGold);
    b.Field("NumberRow", &GameManager::NumberRow);
    b.Field("maxTime", &GameManager::maxTime);
    b.Field("curMontSwamp", &GameManager::curMontSwamp);
    b.Field("monterCounter", &GameManager::monterCounter);
    b.Field("montersList", &GameManager::montersList);
    b.Field("timeDelaySun", &GameManager::timeDelaySun);
    b.Field("listPlantSelected", &GameManager::listPlantSelected);
    b.Field("listMagicSeleted", &GameManager::listMagicSeleted);
    b.Field("phapSu", &GameManager::phapSu);
    b.Field("GameCamera", &GameManager::GameCamera);
    b.Field("LevelText", &GameManager::LevelText);
    b.Field("PlantsAndSkillTables", &GameManager::PlantsAndSkillTables);
    b.Field("OKGiftBox", &GameManager::OKGiftBox);
    b.Field("GamePause", &GameManager::GamePause);
    b.Field("GameVictory", &GameManager::GameVictory);
    b.Field("GameDefead", &GameManager::GameDefead);
    b.Field("ScrowInGame", &GameManager::ScrowInGame);
    b.Field("GameHub", &GameManager::GameHub);
    b.Field("MonstersBar", &GameManager::MonstersBar);
    b.Field("Cooldown", &GameManager::Cooldown);
    b.Field("GoldDropPrefab", &GameManager::GoldDropPrefab);
    b.Field("CanonList", &GameManager::CanonList);
    b.Field("GridCell", &GameManager::GridCell);
    b.Field("swampPosition", &GameManager::swampPosition);
    b.Field("RoadBlocking", &GameManager::RoadBlocking);
    b.Field("plantSeleted", &GameManager::plantSeleted);
    b.Field("sunPrefab", &GameManager::sunPrefab);
    b.Property("phase", [](const GameManager& g) { return g.phase_; });
    b.Property("montersListSize", [](const GameManager& g) { return g.LiveMonsterCount(); });
    b.Property("dataLevel",
               [](const GameManager& g) { return g.dataLevel ? *g.dataLevel : DataLevel{}; });
    b.Property("dataMonter",
               [](const GameManager& g) { return g.dataMonter ? *g.dataMonter : DataMonter{}; });
    b.Property("dataPlants",
               [](const GameManager& g) { return g.dataPlants ? *g.dataPlants : DataPlants{}; });
    b.Method("StartGame", &GameManager::StartGame);
    b.Method("SubSun", &GameManager::SubSun);
    b.Method("UpdateSun", &GameManager::UpdateSun);
    b.Method("SunNumber", &GameManager::SunNumber);
    b.Method("UpdateListMonter", &GameManager::UpdateListMonter);
    b.Method("DefeadtedGame", &GameManager::DefeadtedGame);
    b.Method("UpdateGold", &GameManager::UpdateGold);
    b.Method("CreateEffectAll", &GameManager::CreateEffectAll);
    b.Method("CreateTelepotGate", &GameManager::CreateTelepotGate);
    b.Method("SaveBossPhapSu", &GameManager::SaveBossPhapSu);
    b.Method("UpManaForPhaSu", &GameManager::UpManaForPhaSu);
    b.Method("Level", &GameManager::Level);
    b.Method("PauseClick", &GameManager::PauseClick);
    b.Method("ShowPause", &GameManager::ShowPause);
    b.Method("Continue", &GameManager::Continue);
    b.Method("Replay", &GameManager::Replay);
    b.Method("Menu", &GameManager::Menu);
    b.Method("Next", &GameManager::Next);
    b.Method("BackToLevel", &GameManager::BackToLevel);
    b.Method("IncreateRuby", &GameManager::IncreateRuby);
    b.Method("OKGift", &GameManager::OKGift);
    b.Method("HaveGiftOK", &GameManager::HaveGiftOK);
  }

  // Operations called by battle objects.
  void StartGame(const std::vector<int32_t>& plants, const std::vector<int32_t>& magics);
  void SubSun(int32_t value);
  void UpdateSun(engine::GameObject* sun);
  int32_t SunNumber() const;
  void UpdateListMonter(engine::GameObject* monter);
  void DefeadtedGame();
  void UpdateGold(engine::GameObject* source);
  void CreateEffectAll(engine::TemplateRef effect, int32_t damage);
  void CreateTelepotGate(engine::TemplateRef gate, engine::GameObject* place,
                         engine::GameObject* boss);
  void SaveBossPhapSu(engine::GameObject* boss);
  void UpManaForPhaSu();
  int32_t Level() const;
  // The plant table (loaded in Awake).
  DataPlants& GetPlantData();
  // Operations bound to buttons and dialogs.
  void PauseClick();
  void ShowPause();
  void Continue();
  void Replay();
  void Menu();
  void Next();
  void BackToLevel();
  void IncreateRuby();
  void OKGift();
  void HaveGiftOK();
  // Steps of the battle.
  // Opening step 8: empties the monster list, starts the spawn chain and the sun.
  void StartWaves();
  // A sun of the falling kind in that row, landing at (x, y).
  void CreateSun(int32_t sunRow, float x, float y);
  // A gold drop of the cannon kind.
  void CreateGoldDrop(int32_t dropRow, engine::Vec3 at);

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task OpeningSequence();
  // One step per schedule entry, from curMontSwamp to the end.
  engine::Task SpawnChain();
  // Repeats for the whole battle: first after delay, then timeDelaySun.
  engine::Task FallingSun(float delay);
  engine::Task CannonReveal();
  // One 10-gold drop per cannon that has not fired.
  engine::Task GoldReward();
  engine::Task VictorySequence();
  engine::Task DefeatSequence();
  engine::Task TelepotGatePair(engine::TemplateRef gate, engine::Handle<engine::GameObject> place,
                               engine::Handle<engine::GameObject> boss, float delay);
  engine::Task DestroyAfter(engine::Handle<engine::GameObject> target, float seconds);

  BattlePhase Phase() const { return phase_; }
  // Spawned monsters whose objects still exist.
  int32_t LiveMonsterCount() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadTables();
  // The record of the level played, or nullptr (no table, or a position outside it).
  const battle::Level* CurrentLevel() const;
  int32_t LevelCount() const;
  void CloseLanes();
  void ShowLoadout();
  void CreatePreviewMonsters();
  // One schedule entry; false when bad content or a missing scene reference skipped it.
  bool SpawnEntry(const Swamp& entry, int32_t index);
  int32_t ChooseSpawnRow() const;
  // One scheduled monster less to remove; the last one starts the victory.
  void CountRemoval();
  void OpenDialog(const engine::Handle<engine::GameObject>& dialog, const char* name,
                  int32_t goldDrop, int32_t goldTotal);

  BattlePhase phase_ = BattlePhase::Loadout;
  BattlePhase phaseBeforeDefeat_ = BattlePhase::Loadout;
};

}  // namespace battle
