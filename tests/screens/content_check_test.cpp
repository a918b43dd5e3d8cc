// The authored battle content, loaded the way the game loads it: every table through
// battle::GameData, every template through engine::BuildTemplate and the battle scene through
// engine::BuildScene, with every component type registered. Each failure names the file and
// the field. Art (figures, sprites) is looked up lazily at draw time, so structure loads
// without it; its names are compared with the naming contract in content/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/battle_components.h"
#include "battle/boss.h"
#include "battle/cell.h"
#include "battle/game_data.h"
#include "battle/game_manager.h"
#include "battle/heal_plants.h"
#include "battle/item_drag.h"
#include "battle/monter_base.h"
#include "battle/plant_item.h"
#include "battle/prefs_keys.h"
#include "battle/skill_item_drag.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/reflect.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "screens/plant_and_skill.h"
#include "payment/web_pay_manager.h"
#include "screens/menu_components.h"
#include "screens/screen_components.h"

namespace {

using engine::json;

class ContentCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Content::SetRoot(BW_CONTENT_DIR);
    engine::RegisterEngineComponents();  // colliders, audio, UI controls, render, animation
    battle::RegisterBattleComponents();
    screens::RegisterScreenComponents();
    screens::RegisterMenuComponents();
    battle::GameData::Reset();
  }
  static void TearDownTestSuite() { battle::GameData::Reset(); }

  // Runs a load step; a content error becomes a failure carrying its file and field.
  static bool Loads(const std::function<void()>& step, const std::string& what) {
    try {
      step();
      return true;
    } catch (const engine::ContentError& e) {
      ADD_FAILURE() << what << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << what << ": " << e.what();
    }
    return false;
  }

  // The battle's templates: everything but the app's sandbox, whose components live in the app.
  static std::vector<std::string> BattleTemplates() {
    std::vector<std::string> out;
    for (const std::string& name : engine::Content::Names("templates"))
      if (engine::Content::DisplayPath("templates", name).rfind("templates/sandbox/", 0) != 0) out.push_back(name);
    return out;
  }

  static bool TemplateExists(const std::string& name) {
    return engine::Content::Exists("templates", name);
  }

  // Builds a template, or fails naming it.
  static std::unique_ptr<engine::GameObject> Build(const std::string& name,
                                                   const std::string& who) {
    std::unique_ptr<engine::GameObject> tree;
    Loads([&] { tree = engine::BuildTemplate(name); }, who + " template \"" + name + "\"");
    return tree;
  }
};

// ---- tables -----------------------------------------------------------------------------

TEST_F(ContentCheck, EveryTableLoads) {
  EXPECT_TRUE(Loads([] { battle::GameData::Levels(); }, "level table"));
  EXPECT_TRUE(Loads([] { battle::GameData::Monters(); }, "monster table"));
  EXPECT_TRUE(Loads([] { battle::GameData::Plants(); }, "plant table"));
  EXPECT_TRUE(Loads([] { battle::GameData::Shop(); }, "shop table"));
  EXPECT_TRUE(Loads([] { battle::GameData::Texts(); }, "text table"));
}

TEST_F(ContentCheck, IdsEqualPositions) {
  // Read fresh copies: the shared tables may have been sorted in place by other readers.
  const auto levels = battle::GameData::LoadTable<battle::DataLevel>(battle::GameData::kLevelTable);
  for (size_t i = 0; i < levels.levels.size(); ++i)
    EXPECT_EQ(levels.levels[i].id, static_cast<int32_t>(i))
        << "tables/DataLevel.json: levels[" << i << "].id";
  const auto monters =
      battle::GameData::LoadTable<battle::DataMonter>(battle::GameData::kMonterTable);
  for (size_t i = 0; i < monters.monters.size(); ++i)
    EXPECT_EQ(monters.monters[i].id, static_cast<int32_t>(i))
        << "tables/DataMonter.json: monters[" << i << "].id";
  const auto plants =
      battle::GameData::LoadTable<battle::DataPlants>(battle::GameData::kPlantTable);
  for (size_t i = 0; i < plants.plants.size(); ++i)
    EXPECT_EQ(plants.plants[i].id, static_cast<int32_t>(i))
        << "tables/DataPlants.json: plants[" << i << "].id";
  const auto shop = battle::GameData::LoadTable<battle::DataShop>(battle::GameData::kShopTable);
  for (size_t i = 0; i < shop.itemsShop.size(); ++i)
    EXPECT_EQ(shop.itemsShop[i].id, static_cast<int32_t>(i))
        << "tables/DataShop.json: itemsShop[" << i << "].id";
  // A gold pack is sold as the payment goods of its id.
  engine::World world;
  payment::WebPayManager* pay = payment::WebPayManager::Instance();
  ASSERT_NE(pay, nullptr);
  for (size_t i = 0; i < shop.goldShop.size(); ++i)
    EXPECT_TRUE(pay->GetGoodsItem(shop.goldShop[i].id).has_value())
        << "tables/DataShop.json: goldShop[" << i << "].id names no goods";
}

TEST_F(ContentCheck, MagicItemsAreTheSevenEffects) {
  const auto shop = battle::GameData::LoadTable<battle::DataShop>(battle::GameData::kShopTable);
  ASSERT_EQ(shop.itemsShop.size(), 7u)
      << "tables/DataShop.json: itemsShop: ids 0-6, one per battle effect";
  for (const auto& item : shop.itemsShop) {
    const std::string at = "tables/DataShop.json: itemsShop[" + std::to_string(item.id) + "]";
    EXPECT_GT(item.gia, 0) << at << ".gia";
    EXPECT_FALSE(item.icon.empty()) << at << ".icon";
    ASSERT_TRUE(TemplateExists(item.iconDrag.name))
        << at << ".iconDrag: no template \"" << item.iconDrag.name << "\"";
    auto marker = Build(item.iconDrag.name, at + ".iconDrag");
    ASSERT_TRUE(marker);
    auto* drag = marker->GetComponent<battle::SkillItemDrag>();
    ASSERT_NE(drag, nullptr) << at << ".iconDrag: the marker has no SkillItemDrag";
    EXPECT_EQ(drag->id, item.id) << at << ".iconDrag: marker for another item";
    EXPECT_NE(marker->GetComponent<engine::Collider2D>(), nullptr)
        << at << ".iconDrag: the marker needs a trigger";
  }
  EXPECT_FALSE(shop.goldShop.empty()) << "tables/DataShop.json: goldShop";
}

TEST_F(ContentCheck, LevelsRiseInLanesAndCarryTheBosses) {
  const auto levels = battle::GameData::LoadTable<battle::DataLevel>(battle::GameData::kLevelTable);
  const auto monters =
      battle::GameData::LoadTable<battle::DataMonter>(battle::GameData::kMonterTable);
  ASSERT_GE(levels.levels.size(), 20u);
  std::set<int32_t> bossesBy20;
  for (size_t i = 0; i < levels.levels.size(); ++i) {
    const battle::Level& level = levels.levels[i];
    const int number = static_cast<int>(i) + 1;
    const std::string at = "tables/DataLevel.json: levels[" + std::to_string(i) + "]";
    const int lanes = number <= 4 ? 1 : (number <= 9 ? 3 : 5);
    EXPECT_EQ(level.NumberRow, lanes) << at << ".NumberRow";
    ASSERT_FALSE(level.listSwamp.empty()) << at << ".listSwamp";
    EXPECT_GE(level.listSwamp[0].lastTime, 15.0f)
        << at << ".listSwamp[0].lastTime: give the player time";
    EXPECT_LE(level.listSwamp[0].lastTime, 20.0f) << at << ".listSwamp[0].lastTime";
    bool boss = false;
    for (size_t s = 0; s < level.listSwamp.size(); ++s) {
      const battle::Swamp& spawn = level.listSwamp[s];
      const std::string sat = at + ".listSwamp[" + std::to_string(s) + "]";
      ASSERT_GE(spawn.monterId, 0) << sat << ".monterId";
      ASSERT_LT(spawn.monterId, static_cast<int32_t>(monters.monters.size()))
          << sat << ".monterId: no such monster";
      EXPECT_GE(spawn.lastTime, 0.0f) << sat << ".lastTime";
      if (monters.monters[static_cast<size_t>(spawn.monterId)].type == battle::MonterType::Boss) {
        boss = true;
        if (number <= 20) bossesBy20.insert(spawn.monterId);
      }
    }
    if (number % 5 == 0) {
      EXPECT_TRUE(boss) << at << ": every fifth level has a boss";
    }
    for (size_t p = 0; p < level.defaultMonter.size(); ++p)
      EXPECT_TRUE(TemplateExists(level.defaultMonter[p].name))
          << at << ".defaultMonter[" << p << "]: no template \"" << level.defaultMonter[p].name
          << "\"";
  }
  int bosses = 0;
  for (const auto& m : monters.monters) bosses += m.type == battle::MonterType::Boss;
  EXPECT_EQ(static_cast<int>(bossesBy20.size()), bosses)
      << "tables/DataLevel.json: every boss appears by level 20";
}

TEST_F(ContentCheck, MonstersHaveTheirTemplates) {
  const auto monters =
      battle::GameData::LoadTable<battle::DataMonter>(battle::GameData::kMonterTable);
  int ordinary = 0;
  for (size_t i = 0; i < monters.monters.size(); ++i) {
    const battle::Monter& m = monters.monters[i];
    const std::string at = "tables/DataMonter.json: monters[" + std::to_string(i) + "]";
    EXPECT_GT(m.healthBasic, 0) << at << ".healthBasic";
    EXPECT_GT(m.damageBasic, 0) << at << ".damageBasic";
    EXPECT_GT(m.delayAttack, 0) << at << ".delayAttack";
    EXPECT_GT(m.speedBasic, 0) << at << ".speedBasic";
    ASSERT_TRUE(TemplateExists(m.prefab.name))
        << at << ".prefab: no template \"" << m.prefab.name << "\"";
    auto tree = Build(m.prefab.name, at + ".prefab");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->layer, engine::LayerMask::NameToLayer("Monsters")) << at << ".prefab: layer";
    EXPECT_EQ(tree->tag, "Monsters") << at << ".prefab: tag";
    EXPECT_NE(tree->GetComponent<battle::BaseOder>(), nullptr) << at << ".prefab: BaseOder";
    EXPECT_NE(tree->GetComponent<engine::Collider2D>(), nullptr) << at << ".prefab: collision box";
    if (m.type == battle::MonterType::Monter) {
      ++ordinary;
      auto* base = tree->GetComponent<battle::MonterBase>();
      ASSERT_NE(base, nullptr) << at << ".prefab: an ordinary monster needs MonterBase";
      EXPECT_TRUE(base->anim && base->RayStart && base->RayEnd && base->HitPostion)
          << at << ".prefab: MonterBase references";
      EXPECT_TRUE(TemplateExists(base->HitPrefab.name)) << at << ".prefab: MonterBase.HitPrefab";
    } else {
      auto* boss = tree->GetComponent<battle::Boss>();
      ASSERT_NE(boss, nullptr) << at << ".prefab: a boss needs a Boss class";
      EXPECT_TRUE(boss->skelAnim) << at << ".prefab: Boss.skelAnim";
      EXPECT_EQ(boss->attackAnims.size(), 2u) << at << ".prefab: Boss.attackAnims";
    }
  }
  EXPECT_GE(ordinary, 6) << "tables/DataMonter.json: at least six ordinary monsters";
}

TEST_F(ContentCheck, EveryPlantHasItsThreeTemplates) {
  const auto plants =
      battle::GameData::LoadTable<battle::DataPlants>(battle::GameData::kPlantTable);
  EXPECT_EQ(plants.plants.size(), 12u) << "tables/DataPlants.json: one plant per plant class";
  std::set<std::string> classes;
  int open = 0;
  for (size_t i = 0; i < plants.plants.size(); ++i) {
    const battle::Plant& p = plants.plants[i];
    const std::string at = "tables/DataPlants.json: plants[" + std::to_string(i) + "]";
    open += p.levelUnlock == 0;
    EXPECT_GT(p.price, 0) << at << ".price";
    EXPECT_GT(p.health, 0) << at << ".health";
    EXPECT_GT(p.delay, 0) << at << ".delay";
    for (const std::string* sprite : {&p.icon, &p.imageInfo, &p.iconLock, &p.iconSelected})
      EXPECT_FALSE(sprite->empty()) << at << ": a sprite field is empty";
    for (const auto* ref : {&p.plant, &p.PlantTemp, &p.PlantPrefab})
      ASSERT_TRUE(TemplateExists(ref->name)) << at << ": no template \"" << ref->name << "\"";
    auto placed = Build(p.PlantPrefab.name, at + ".PlantPrefab");
    ASSERT_TRUE(placed);
    auto* base = placed->GetComponent<battle::BasePlant>();
    ASSERT_NE(base, nullptr) << at << ".PlantPrefab: no plant class";
    classes.insert(std::string(base->GetTypeInfo().name()));
    EXPECT_NE(placed->GetComponent<battle::HealPlants>(), nullptr)
        << at << ".PlantPrefab: HealPlants";
    EXPECT_NE(placed->GetComponent<battle::BaseOder>(), nullptr) << at << ".PlantPrefab: BaseOder";
    EXPECT_NE(placed->GetComponent<engine::Collider2D>(), nullptr)
        << at << ".PlantPrefab: collision box";
    EXPECT_EQ(placed->layer, engine::LayerMask::NameToLayer("Plants"))
        << at << ".PlantPrefab: layer";
    EXPECT_EQ(placed->tag, "Plants") << at << ".PlantPrefab: tag";
    EXPECT_TRUE(base->anim && base->start) << at << ".PlantPrefab: anim and start";
    EXPECT_GE(base->animState.size(), 2u) << at << ".PlantPrefab: animState";
    auto drag = Build(p.plant.name, at + ".plant");
    ASSERT_TRUE(drag);
    EXPECT_NE(drag->GetComponent<battle::ItemDrag>(), nullptr) << at << ".plant: ItemDrag";
    EXPECT_NE(drag->GetComponent<engine::Collider2D>(), nullptr)
        << at << ".plant: the drag image needs a trigger";
    auto ghost = Build(p.PlantTemp.name, at + ".PlantTemp");
    ASSERT_TRUE(ghost);
    EXPECT_NE(ghost->GetComponent<battle::BaseOder>(), nullptr) << at << ".PlantTemp: BaseOder";
  }
  EXPECT_EQ(classes.size(), plants.plants.size())
      << "tables/DataPlants.json: two plants share a class";
  EXPECT_GE(open, 5) << "tables/DataPlants.json: the first level must offer five plants";
}

TEST_F(ContentCheck, EveryTextKeyTheGameReadsExists) {
  const auto texts = battle::GameData::LoadTable<battle::MutilLangue>(battle::GameData::kTextTable);
  std::map<std::string, const battle::Lang*> byKey;
  for (size_t i = 0; i < texts.langs.size(); ++i) {
    const battle::Lang& l = texts.langs[i];
    const std::string at = "tables/MutilLangue.json: langs[" + std::to_string(i) + "]";
    EXPECT_TRUE(byKey.emplace(l.key, &l).second) << at << ".key: \"" << l.key << "\" twice";
    EXPECT_FALSE(l.enLang.empty()) << at << ".enLang";
    EXPECT_FALSE(l.vnLang.empty()) << at << ".vnLang";
  }
  std::vector<std::string> keys = {"Level Text",   "Dialog Gold", "Shops Info", "Shops Price",
                                   "Shops Amount", "Lock Text",   "On",         "Off"};
  const auto plants =
      battle::GameData::LoadTable<battle::DataPlants>(battle::GameData::kPlantTable);
  for (const auto& p : plants.plants)
    keys.insert(keys.end(), {p.name, p.info, p.powerInfo, p.soulInfo});
  const auto shop = battle::GameData::LoadTable<battle::DataShop>(battle::GameData::kShopTable);
  for (const auto& item : shop.itemsShop) keys.push_back(item.noidung);
  for (const std::string& key : keys)
    EXPECT_TRUE(byKey.count(key)) << "tables/MutilLangue.json: langs: no entry for the key \""
                                  << key << "\"";

  // Static captions (StoredText) in every scene and template read their own keys.
  std::vector<std::pair<std::string, std::string>> captions;  // key, where
  std::function<void(const json&, const std::string&)> walk = [&](const json& j,
                                                                  const std::string& file) {
    if (j.is_object()) {
      if (j.value("type", "") == "StoredText")
        captions.emplace_back(j.value("key", ""), file + ": StoredText.key");
      for (auto& [k, value] : j.items()) walk(value, file);
    } else if (j.is_array()) {
      for (const auto& e : j) walk(e, file);
    }
  };
  for (const std::string& name : engine::Content::Names("scenes"))
    walk(engine::Content::Load("scenes", name), engine::Content::DisplayPath("scenes", name));
  for (const std::string& name : engine::Content::Names("templates"))
    walk(engine::Content::Load("templates", name), engine::Content::DisplayPath("templates", name));
  EXPECT_FALSE(captions.empty()) << "the shop's count captions are StoredText";
  for (const auto& [key, where] : captions)
    EXPECT_TRUE(byKey.count(key)) << where << ": no text-table entry for the key \"" << key << "\"";
}

// ---- templates and the scene ------------------------------------------------------------

TEST_F(ContentCheck, EveryTemplateBuilds) {
  const auto names = BattleTemplates();
  EXPECT_GE(names.size(), 100u);
  for (const std::string& name : names) {
    auto tree = Build(name, "content");
    EXPECT_TRUE(tree) << name;
  }
}

TEST_F(ContentCheck, BattleSceneBuildsWithItsReferences) {
  std::vector<std::unique_ptr<engine::GameObject>> roots;
  ASSERT_TRUE(Loads([&] { roots = engine::BuildScene("Game"); }, "scene Game"));
  battle::GameManager* manager = nullptr;
  for (auto& r : roots)
    if (auto* m = r->GetComponent<battle::GameManager>()) manager = m;
  ASSERT_NE(manager, nullptr) << "scenes/Game.json: no GameManager";
  const std::string at = "scenes/Game.json: GameManager.";
  EXPECT_EQ(manager->GridCell.size(), 45u) << at << "GridCell: five lanes of nine cells";
  EXPECT_EQ(manager->CanonList.size(), 5u) << at << "CanonList";
  EXPECT_EQ(manager->swampPosition.size(), 5u) << at << "swampPosition";
  EXPECT_EQ(manager->RoadBlocking.size(), 4u) << at << "RoadBlocking";
  EXPECT_EQ(manager->plantSeleted.size(), 5u) << at << "plantSeleted";
  for (auto* h :
       {&manager->GameCamera, &manager->PlantsAndSkillTables, &manager->OKGiftBox,
        &manager->GamePause, &manager->GameVictory, &manager->GameDefead, &manager->Cooldown})
    EXPECT_TRUE(*h) << at << ": an object reference is empty";
  EXPECT_TRUE(manager->LevelText && manager->ScrowInGame && manager->GameHub &&
              manager->MonstersBar)
      << at;
  EXPECT_TRUE(TemplateExists(manager->sunPrefab.name)) << at << "sunPrefab";
  EXPECT_TRUE(TemplateExists(manager->GoldDropPrefab.name)) << at << "GoldDropPrefab";
  for (size_t i = 0; i < manager->CanonList.size(); ++i)
    ASSERT_TRUE(manager->CanonList[i]) << at << "CanonList[" << i << "]";

  // Lanes: spawn points top to bottom, inside the falling-sun landing bands; cells in row order.
  const float bands[5][2] = {
      {0.7f, 1.07f}, {0.0f, 0.6f}, {-0.63f, -0.06f}, {-1.52f, -0.6f}, {-1.89f, -1.52f}};
  for (size_t r = 0; r < manager->swampPosition.size(); ++r) {
    engine::GameObject* spawn = manager->swampPosition[r].Get();
    ASSERT_NE(spawn, nullptr) << at << "swampPosition[" << r << "]";
    const float y = spawn->localPosition.y;
    EXPECT_GE(y, bands[r][0]) << at << "swampPosition[" << r << "]: above the lane's sun band";
    EXPECT_LE(y, bands[r][1]) << at << "swampPosition[" << r << "]: below the lane's sun band";
    EXPECT_NEAR(manager->CanonList[r]->gameObject()->localPosition.y, y, 1e-4)
        << at << "CanonList[" << r << "]";
  }
  for (size_t i = 0; i < manager->GridCell.size(); ++i) {
    battle::Cell* cell = manager->GridCell[i].Get();
    ASSERT_NE(cell, nullptr) << at << "GridCell[" << i << "]";
    EXPECT_EQ(cell->row, static_cast<int32_t>(i / 9)) << at << "GridCell[" << i << "].row";
    EXPECT_EQ(cell->colum, static_cast<int32_t>(i % 9)) << at << "GridCell[" << i << "].colum";
    EXPECT_NEAR(cell->gameObject()->localPosition.y, manager->swampPosition[i / 9]->localPosition.y,
                1e-4)
        << at << "GridCell[" << i << "]: not on its lane's height";
    EXPECT_NE(cell->gameObject()->GetComponent<engine::Collider2D>(), nullptr)
        << at << "GridCell[" << i << "]: box";
  }
}

TEST_F(ContentCheck, EveryBattleAnimatorControllerLoads) {
  const auto names = engine::Content::Names("animators");
  for (const std::string& name : names) {
    if (engine::Content::DisplayPath("animators", name).rfind("animators/battle/", 0) != 0) continue;
    EXPECT_TRUE(Loads([&] { engine::AnimatorController::Load(name); }, "animator controller \"" + name + "\""));
  }
}

// Every component field that holds a template names one that exists (tables are checked above).
TEST_F(ContentCheck, TemplateFieldsNameExistingTemplates) {
  static const std::set<std::string> kTemplateFields = {
      "BombPrefab",    "BulletPrefab", "BulletPrefabUp", "EffectHit",  "ExploEffect",
      "FireBallPr",    "FireMagicPr",  "GoldDropPrefab", "HitPrefab",  "ItemBarPref",
      "PlantItemPreb", "TeleportPr",   "ThunderPrefab",  "deadEffect", "itemDragPrefab",
      "rebonEffect",   "reloadEffect", "softExplosion",  "softMuzzle", "sunPrefab",
      "tempInCellPref"};
  std::function<void(const json&, const std::string&)> walk = [&](const json& j,
                                                                  const std::string& file) {
    if (j.is_object()) {
      if (j.contains("template") && j["template"].is_string()) {
        EXPECT_TRUE(TemplateExists(j["template"].get<std::string>()))
            << file << ": template " << j["template"];
      }
      if (j.contains("type") && j["type"].is_string() &&
          engine::TypeRegistry::Find(j["type"].get<std::string>())) {
        for (auto& [key, value] : j.items()) {
          if (!kTemplateFields.count(key) || !value.is_string()) continue;
          EXPECT_TRUE(TemplateExists(value.get<std::string>()))
              << file << ": " << j["type"].get<std::string>() << "." << key << ": no template \""
              << value.get<std::string>() << "\"";
        }
      }
      for (auto& [key, value] : j.items()) walk(value, file);
    } else if (j.is_array()) {
      for (const auto& e : j) walk(e, file);
    }
  };
  for (const std::string& name : BattleTemplates())
    walk(engine::Content::Load("templates", name), engine::Content::DisplayPath("templates", name));
  walk(engine::Content::Load("scenes", "Game"), "scenes/Game.json");
}

// Every figure and sprite the battle content draws is in the art naming contract, so the art
// and the content cannot drift apart silently.
TEST_F(ContentCheck, ArtReferencesAreInTheNamingContract) {
  std::ifstream readme(std::filesystem::path(BW_CONTENT_DIR) / "README.md");
  ASSERT_TRUE(readme) << "content/README.md is missing";
  std::set<std::string> figures, sprites, sounds;
  std::string line;
  bool inBlock = false;
  while (std::getline(readme, line)) {
    if (line.rfind("```", 0) == 0) {
      inBlock = line == "```contract";
      continue;
    }
    if (!inBlock) continue;
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string kind = line.substr(0, space), name = line.substr(space + 1);
    (kind == "figure" ? figures : kind == "sprite" ? sprites : sounds).insert(name);
  }
  ASSERT_FALSE(sprites.empty()) << "content/README.md: no contract block";

  auto check = [&](const std::set<std::string>& list, const std::string& name,
                   const std::string& where) {
    if (name.empty()) return;
    EXPECT_TRUE(list.count(name)) << where << ": \"" << name << "\" is not in content/README.md";
  };
  std::function<void(const json&, const std::string&)> walk = [&](const json& j,
                                                                  const std::string& file) {
    if (j.is_object()) {
      if (j.contains("type") && j["type"].is_string()) {
        const std::string type = j["type"].get<std::string>();
        if ((type == "SpriteRenderer" || type == "Image" || type == "ParticleSystem") &&
            j.contains("sprite"))
          check(sprites, j["sprite"].get<std::string>(), file + ": " + type + ".sprite");
        if (type == "SkeletonAnimation" && j.contains("figure"))
          check(figures, j["figure"].get<std::string>(), file + ": SkeletonAnimation.figure");
        if (type == "AudioSource" && j.contains("clip")) {
          check(sounds, j["clip"].get<std::string>(), file + ": AudioSource.clip");
        }
        if (type == "SoundManager") {
          for (const char* list : {"listSound", "MusicList"}) {
            if (!j.contains(list)) continue;
            for (const auto& clip : j[list])
              check(sounds, clip.get<std::string>(), file + ": SoundManager." + list);
          }
        }
      }
      if (j.contains("SpriteRenderer") && j["SpriteRenderer"].is_object() &&
          j["SpriteRenderer"].contains("sprite"))
        check(sprites, j["SpriteRenderer"]["sprite"].get<std::string>(),
              file + ": fields.SpriteRenderer.sprite");
      if (j.contains("SkeletonAnimation") && j["SkeletonAnimation"].is_object() &&
          j["SkeletonAnimation"].contains("figure"))
        check(figures, j["SkeletonAnimation"]["figure"].get<std::string>(),
              file + ": fields.SkeletonAnimation.figure");
      for (auto& [key, value] : j.items()) walk(value, file);
    } else if (j.is_array()) {
      for (const auto& e : j) walk(e, file);
    }
  };
  for (const std::string& name : BattleTemplates())
    walk(engine::Content::Load("templates", name), engine::Content::DisplayPath("templates", name));
  walk(engine::Content::Load("scenes", "Game"), "scenes/Game.json");

  const auto plants =
      battle::GameData::LoadTable<battle::DataPlants>(battle::GameData::kPlantTable);
  for (const auto& p : plants.plants)
    for (const std::string* s : {&p.icon, &p.imageInfo, &p.iconLock, &p.iconSelected})
      check(sprites, *s, "tables/DataPlants.json: " + p.name);
  const auto shop = battle::GameData::LoadTable<battle::DataShop>(battle::GameData::kShopTable);
  for (const auto& item : shop.itemsShop)
    check(sprites, item.icon, "tables/DataShop.json: itemsShop " + item.name);
  for (const auto& gold : shop.goldShop)
    check(sprites, gold.icon, "tables/DataShop.json: goldShop " + gold.name);
}

// The authored plant entries: a picked entry, and only a picked one, wears the golden frame
// with its tick; an open entry shows its price behind a sun bead, a locked one the lock text
// alone (no bead); every entry shows its own plant's picture.
TEST_F(ContentCheck, LoadoutEntriesMarkExactlyThePickedPlants) {
  engine::World world;
  ASSERT_TRUE(Loads([&] { engine::SceneManager::LoadSceneNow(world, "Game"); }, "scene Game"));
  for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
  battle::GameManager* manager = battle::GameManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  auto* loadout = manager->PlantsAndSkillTables->GetComponent<screens::PlantAndSkill>();
  ASSERT_NE(loadout, nullptr);
  const std::set<int32_t> picked = {0, 2, 3};
  for (int32_t id : picked) loadout->ItemTableClick(id);
  const auto& table = battle::GameData::Plants().plants;
  ASSERT_EQ(loadout->plants.size(), table.size());
  for (size_t i = 0; i < loadout->plants.size(); ++i) {
    SCOPED_TRACE("plant entry " + std::to_string(i));
    battle::PlantItem* entry = loadout->plants[i].Get();
    ASSERT_NE(entry, nullptr);
    engine::GameObject* frame = entry->iconSeleted->gameObject();
    engine::GameObject* mark = frame->GetChild(0);
    EXPECT_EQ(mark->name, "Picked");
    EXPECT_EQ(mark->activeInHierarchy(), picked.count(static_cast<int32_t>(i)) == 1);
    const battle::Plant& plant = table[i];
    const bool open = manager->Level() >= plant.levelUnlock;
    EXPECT_EQ(entry->icon->sprite, open ? plant.icon : plant.iconLock);
    EXPECT_EQ(frame->activeSelf(), open) << "the sun bead goes with a price only";
    EXPECT_EQ(entry->price->text,
              open ? std::to_string(plant.price)
                   : engine::PlayerPrefs::GetString(battle::prefs::kLockText, "Lock"));
  }
}

// The scene runs: the loadout takes five plants, the opening plays, the first monster comes
// and the battle ends in a defeat, without an error in the log.
TEST_F(ContentCheck, BattleScenePlaysFromTheLoadoutIntoTheWaves) {
  engine::World world;
  const int64_t from = engine::Debug::NextLine();
  ASSERT_TRUE(Loads([&] { engine::SceneManager::LoadSceneNow(world, "Game"); }, "scene Game"));
  constexpr float kFrame = 1.0f / 60;
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Tick(kFrame);
  };
  run(0.5f);
  battle::GameManager* manager = battle::GameManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  screens::PlantAndSkill* loadout = manager->PlantsAndSkillTables->GetComponent<screens::PlantAndSkill>();
  ASSERT_NE(loadout, nullptr);
  EXPECT_EQ(loadout->plants.size(), 12u);
  EXPECT_EQ(loadout->items.size(), 7u);
  for (int32_t id = 0; id < 5; ++id) loadout->ItemTableClick(id);
  EXPECT_TRUE(loadout->PlayButton->activeSelf());
  loadout->PlayClick();
  run(30.0f);  // the opening (about 22 s) and the waves' start
  for (size_t i = 0; i < manager->plantSeleted.size(); ++i)
    EXPECT_TRUE(manager->plantSeleted[i]->gameObject()->activeSelf()) << "card " << i;
  for (size_t r = 0; r < manager->CanonList.size(); ++r)
    EXPECT_TRUE(manager->CanonList[r]->gameObject()->activeSelf()) << "cannon " << r;
  engine::GameObject* itemBar = world.Find("Canvas/SkillBar/Back");
  ASSERT_NE(itemBar, nullptr);
  EXPECT_FALSE(itemBar->activeSelf()) << "no item taken into the battle: no empty item bar";
  run(22.0f);  // the first spawn comes 15-20 s after the waves start
  EXPECT_GE(manager->curMontSwamp, 1);
  EXPECT_FALSE(manager->montersList.empty());
  // With no plant placed, lane 2's cannon stops the first grub and the next one reaches the
  // lane end: the defeat dialog opens.
  run(80.0f);
  EXPECT_TRUE(manager->CanonList[2]->reloaded) << "the middle lane's cannon never fired";
  EXPECT_LT(manager->monterCounter, static_cast<int32_t>(battle::GameData::Levels().levels[0].listSwamp.size()));
  EXPECT_TRUE(manager->GameDefead->GetComponent<engine::Animator>()->GetBool("show")) << "no defeat";
  for (const engine::LogLine& line : engine::Debug::Since(from))
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
