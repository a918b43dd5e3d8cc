/*
 * Supplies the common ground for the battle manager's tests: a fixture that puts process-wide
 * services into a known state, and a scene object that wires a GameManager to the parts it refers
 * to. SetUp has to run before a Field is constructed, because it clears the preferences that Field
 * writes and registers the component types that Field uses. Field fills in the manager's
 * references first and hands the manager to the world last. Time then moves only when a test ticks
 * the world, directly or through Run, and results are read from the kept pointers, the dialogs'
 * call lists and the recorded sounds.
 */
#pragma once
// A small battle field for the battle manager's tests: five spawn points, a 5 x 2 grid of
// cells, four lane covers, five hidden cannons, the three dialogs, the HUD, the wave bar and
// the loadout panel, all built in code around a GameManager over the fixture tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/base_oder.h"
#include "battle/battle_components.h"
#include "battle/battle_dialog.h"
#include "battle/cannon_soul.h"
#include "battle/cell.h"
#include "battle/end_game.h"
#include "battle/game_data.h"
#include "battle/game_manager.h"
#include "battle/game_plant_item.h"
#include "battle/game_sound.h"
#include "battle/hub_manager.h"
#include "battle/monsters_bar.h"
#include "battle/prefs_keys.h"
#include "engine/animation_components.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace manager_test {

// One step of the simulated clock, in seconds; waiting times are rounded to whole multiples of it.
constexpr float kManagerFrame = 1.0f / 60;

// Records what the battle manager hands a dialog.
class FakeDialog : public engine::Component, public battle::BattleDialog {
  BW_COMPONENT(FakeDialog, ::engine::Component)
 public:
  struct Call {
    int32_t drop;
    int32_t total;
  };
  // One entry for each Init, in order, so a test can check how often a dialog was opened as well
  // as with what.
  std::vector<Call> calls;
  void Init(int32_t drop, int32_t total) override { calls.push_back({drop, total}); }
};

// A controller with the "show" flag of the dialogs and panels, and the camera's triggers.
inline nlohmann::json ShowController() {
  // No transition depends on "show", so the flag can be set and read back without moving the state
  // machine. The triggers start from any state, so each lands in its own state whatever came
  // before.
  return nlohmann::json::parse(R"({
    "parameters": [{"name": "show", "type": "Bool"},
                   {"name": "left", "type": "Trigger"}, {"name": "right", "type": "Trigger"},
                   {"name": "add", "type": "Trigger"}, {"name": "remove", "type": "Trigger"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Left"}, {"name": "Right"},
               {"name": "Added"}, {"name": "Removed"}],
    "transitions": [{"from": "any", "to": "Left", "conditions": [{"trigger": "left"}]},
                    {"from": "any", "to": "Right", "conditions": [{"trigger": "right"}]},
                    {"from": "any", "to": "Added", "conditions": [{"trigger": "add"}]},
                    {"from": "any", "to": "Removed", "conditions": [{"trigger": "remove"}]}]
  })");
}

// The countdown banner: a "show" trigger.
inline nlohmann::json BannerController() {
  // Nothing leads out of Shown, so the state keeps a record that the banner was triggered.
  return nlohmann::json::parse(R"({
    "parameters": [{"name": "show", "type": "Trigger"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Shown"}],
    "transitions": [{"from": "Idle", "to": "Shown", "conditions": [{"trigger": "show"}]}]
  })");
}

// Resets every process-wide service the battle touches.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs once per test in the same process, so these registrations have to tolerate being
    // repeated.
    battle::RegisterBattleComponents();
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    engine::TypeRegistry::Register<FakeDialog>();
    engine::Content::SetRoot(BW_TEST_FIXTURES "/manager");
    // Comes after the root is set, so the tables are taken from the fixture folder and not from an
    // earlier test.
    battle::GameData::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Time::Reset();
    engine::Time::SetTimeScale(1);
    // A fixed seed makes random choices repeat, whichever tests ran before.
    engine::Random::Seed(12345);
    engine::SceneManager::Reset();
    engine::Input::Reset();
    engine::Debug::SetEchoToStderr(false);
    sounds.clear();
    // The callback captures this fixture, so it must be replaced before the fixture goes away;
    // TearDown does that. The second callback is a stub that does nothing.
    battle::GameSoundPlayer::SetPlayer([this](int32_t n) { sounds.push_back(n); }, [] {});
  }
  void TearDown() override {
    battle::GameSoundPlayer::SetPlayer({}, {});
    // A static hook that a test may have set; left in place, it would reach into the next test.
    battle::GameManager::quietLogin = nullptr;
    engine::Time::SetTimeScale(1);
    engine::PlayerPrefs::DeleteAll();
    battle::GameData::Reset();
  }

  // Numbers of the sounds requested, in the order in which they were played.
  std::vector<int32_t> sounds;
};

// The defaults describe a first battle: level 0 chosen, one level unlocked, no gold. Turning off
// cannons or dialogs leaves the manager's matching references empty.
struct FieldOptions {
  int32_t level = 0;
  int32_t unlock = 1;
  int32_t gold = 0;
  bool cannons = true;
  bool dialogs = true;
};

// The battle scene in miniature. Construct it inside a test (the world becomes current).
class Field {
 public:
  explicit Field(const FieldOptions& o = {}) {
    // The preferences are in place before the manager exists, so it finds them however early it
    // reads.
    engine::PlayerPrefs::SetInt(battle::prefs::kSelectedLevel, o.level);
    engine::PlayerPrefs::SetInt(battle::prefs::kUnlockLevel, o.unlock);
    engine::PlayerPrefs::SetInt(battle::prefs::kPlayerGold, o.gold);

    // The manager is built outside the world, so that its references can be filled before the
    // world takes it over at the end of the constructor.
    auto tree = std::make_unique<engine::GameObject>("GameManager");
    gm = tree->AddComponent<battle::GameManager>();
    for (int row = 0; row < 5; ++row) {
      auto* spawn = world.CreateObject("Spawn" + std::to_string(row));
      // Rows run downwards around the centre: row 0 lies at y = 2 and row 4 at y = -2. Cells and
      // cannons use the same formula, so one row shares one height.
      spawn->localPosition = {9, 2.0f - row, 0};
      spawns.push_back(spawn);
      gm->swampPosition.emplace_back(spawn);
      for (int col = 0; col < 2; ++col) {
        auto* cellObject = world.CreateObject("Cell" + std::to_string(row) + std::to_string(col));
        cellObject->localPosition = {static_cast<float>(col), 2.0f - row, 0};
        auto* box = cellObject->AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        auto* cell = cellObject->AddComponent<battle::Cell>();
        cell->row = row;
        cell->colum = col;
        cell->id = -1;
        // Cells are stored row by row with two columns, here and in GridCell alike: index = row *
        // 2 + col, so row 3, column 1 is cells[7].
        cells.push_back(cell);
        gm->GridCell.emplace_back(cell);
      }
    }
    for (int c = 0; c < 4; ++c) {
      auto* cover = world.CreateObject("Cover" + std::to_string(c));
      cover->SetActive(false);
      covers.push_back(cover);
      gm->RoadBlocking.emplace_back(cover);
    }
    if (o.cannons) {
      for (int row = 0; row < 5; ++row) {
        auto* cannonObject = world.CreateObject("Cannon" + std::to_string(row));
        cannonObject->localPosition = {-4, 2.0f - row, 0};
        // Deactivated before the components are added, so both join an object that is already
        // hidden.
        cannonObject->SetActive(false);
        auto* cannon = cannonObject->AddComponent<battle::CannonSoul>();
        cannonObject->AddComponent<battle::BaseOder>();
        // Added in row order, so the index in both lists is the cannon's row.
        cannons.push_back(cannon);
        gm->CanonList.emplace_back(cannon);
      }
    }
    if (o.dialogs) {
      // The manager's handle is passed by reference and filled inside; the returned pointer is for
      // the test. Without dialogs these pointers stay null, so a test must not use them.
      pause = MakeDialog("GamePause", gm->GamePause);
      victory = MakeDialog("GameVictory", gm->GameVictory);
      defeat = MakeDialog("GameDefead", gm->GameDefead);
    }
    auto* hub = world.CreateObject("GameHub");
    hub->AddComponent<engine::Animator>()->controller = ShowController();
    gm->GameHub = hub->AddComponent<battle::HubManager>();
    auto* counter = world.CreateObject("EnegyBar", hub);
    counter->AddComponent<engine::Animator>()->controller = ShowController();
    sunLabel = world.CreateObject("Number", counter)->AddComponent<engine::Text>();
    // The hub is given the counter object alone; the label below it is kept for the tests to read.
    gm->GameHub->EnegyBar = counter;

    auto* bar = world.CreateObject("MonstersBar");
    waveBar = bar->AddComponent<battle::MonstersBar>();
    waveBar->Bar = world.CreateObject("Fill", bar)->AddComponent<engine::Image>();
    waveBar->Dot = world.CreateObject("Dot", bar);
    gm->MonstersBar = waveBar;

    camera = world.CreateObject("Camera");
    camera->AddComponent<engine::Animator>()->controller = ShowController();
    gm->GameCamera = camera;
    cooldown = world.CreateObject("Cooldown");
    cooldown->AddComponent<engine::Animator>()->controller = BannerController();
    gm->Cooldown = cooldown;
    levelText = world.CreateObject("LevelText")->AddComponent<engine::Text>();
    gm->LevelText = levelText;
    loadout = world.CreateObject("PlantsAndSkillTables");
    // Starts hidden, so a test can tell when the panel is opened.
    loadout->SetActive(false);
    gm->PlantsAndSkillTables = loadout;
    for (int i = 0; i < 5; ++i) {
      auto* card =
          world.CreateObject("Card" + std::to_string(i))->AddComponent<battle::GamePlantItem>();
      cards.push_back(card);
      gm->plantSeleted.emplace_back(card);
    }
    // Prefabs are given by name here; no object is created from them yet.
    gm->sunPrefab = {"SunPickup"};
    gm->GoldDropPrefab = {"GoldPickup"};
    // Has to stay last: the references above must be set when the manager enters the world. The
    // pointer gm remains valid, because only the ownership of the tree moves.
    managerObject = world.Adopt(std::move(tree));
  }

  FakeDialog* MakeDialog(const std::string& name, engine::Handle<engine::GameObject>& slot) {
    auto* object = world.CreateObject(name);
    object->AddComponent<engine::Animator>()->controller = ShowController();
    slot = object;
    return object->AddComponent<FakeDialog>();
  }

  // Steps the clock by whole frames covering `seconds` of unscaled time.
  void Run(float seconds) {
    // Rounds to the nearest frame, so 0.1 s gives 6 frames even if the product falls slightly
    // short.
    const int frames = static_cast<int>(seconds / kManagerFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world.Tick(kManagerFrame);
  }

  // Live spawned monsters, in spawn order.
  std::vector<engine::GameObject*> Monsters() const {
    std::vector<engine::GameObject*> out;
    // The manager's list may still hold handles of destroyed monsters; those test false and are
    // skipped.
    for (const auto& h : gm->montersList)
      if (h) out.push_back(h.Get());
    return out;
  }

  // The object must carry an Animator, as the result of the lookup is used directly.
  static bool ShowFlag(engine::GameObject* object) {
    return object->GetComponent<engine::Animator>()->GetBool("show");
  }

  // Holds the objects that the raw pointers below refer to, so these are valid no longer than the
  // Field, and less if a part is destroyed in a test.
  engine::World world;
  battle::GameManager* gm = nullptr;
  engine::GameObject* managerObject = nullptr;
  std::vector<engine::GameObject*> spawns;
  std::vector<battle::Cell*> cells;
  std::vector<engine::GameObject*> covers;
  std::vector<battle::CannonSoul*> cannons;
  std::vector<battle::GamePlantItem*> cards;
  FakeDialog* pause = nullptr;
  FakeDialog* victory = nullptr;
  FakeDialog* defeat = nullptr;
  engine::Text* sunLabel = nullptr;
  battle::MonstersBar* waveBar = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* cooldown = nullptr;
  engine::Text* levelText = nullptr;
  engine::GameObject* loadout = nullptr;
};

}  // namespace manager_test
