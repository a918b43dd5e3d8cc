// The magic-item bar in battle: slots filled from the shop table, the reveal, drags that
// consume one owned unit on a valid target, the slot lock, and the marker's targeting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/battle_components.h"
#include "battle/cannon_soul.h"
#include "battle/crow_skill.h"
#include "battle/game_data.h"
#include "battle/heal_plants.h"
#include "battle/monter_base.h"
#include "battle/prefs_keys.h"
#include "battle/skill_item.h"
#include "battle/skill_item_drag.h"
#include "engine/collider.h"
#include "engine/content.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/prefs_store.h"
#include "engine/reflect.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace {

using battle::CrowSkill;
using battle::SkillItem;
using battle::SkillItemDrag;
using engine::GameObject;
using engine::Vec2;

constexpr float kDt = 1.0f / 60;

// Stands in for the bomb and thunder area effects: remembers the rows it was told.
class EffectProbe : public engine::Component {
  BW_COMPONENT(EffectProbe, ::engine::Component)
 public:
  std::vector<int32_t> rows;
  template <class B>
  static void Describe(B& b) {
    b.Message("SetRowOder", &EffectProbe::SetRowOder);
  }
  void SetRowOder(int32_t row) { rows.push_back(row); }
};

int32_t Owned(int32_t itemId) {
  return engine::PlayerPrefs::GetInt(battle::prefs::PlayerItemKey(itemId), 0);
}
void Own(int32_t itemId, int32_t units) {
  engine::PlayerPrefs::SetInt(battle::prefs::PlayerItemKey(itemId), units);
}

class SkillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::RegisterEngineComponents();
    battle::RegisterBattleComponents();
    engine::TypeRegistry::Register<EffectProbe>();
    engine::Content::SetRoot(BW_TEST_FIXTURES "/skills");
    battle::GameData::Reset();
    engine::PlayerPrefs::DeleteAll();
    BuildBar();
  }
  void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

  // A bar with its figure and three slots, each with its picture, count and lock overlay.
  void BuildBar() {
    slots.clear();
    GameObject* root = world.CreateObject("CrowSkill");
    bar = root->AddComponent<CrowSkill>();
    GameObject* figure = world.CreateObject("Figure", root);
    bar->bar = figure;
    bar->BombPrefab = engine::TemplateRef{"SkillBomb"};
    bar->ThunderPrefab = engine::TemplateRef{"SkillThunder"};
    for (int i = 0; i < 3; ++i) {
      GameObject* o = world.CreateObject("Slot" + std::to_string(i), root);
      auto* slot = o->AddComponent<SkillItem>();
      slot->icon = world.CreateObject("Icon", o)->AddComponent<engine::Image>();
      slot->price = world.CreateObject("Price", o)->AddComponent<engine::Text>();
      slot->Lock = world.CreateObject("Lock", o)->AddComponent<engine::Image>();
      bar->SkillOj.emplace_back(o);
      slots.push_back(slot);
    }
  }

  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }

  // A target the markers can find: a box on a layer, with the given components.
  GameObject* Target(const std::string& name, int32_t layer, Vec2 at) {
    GameObject* o = world.CreateObject(name);
    o->layer = layer;
    o->localPosition = {at.x, at.y, 0};
    o->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    return o;
  }
  // The battle component is only looked at here; its own frame logic stays off.
  template <class T>
  T* Passive(GameObject* o) {
    T* c = o->template AddComponent<T>();
    c->SetEnabled(false);
    return c;
  }
  GameObject* Plant(Vec2 at) {
    GameObject* o = Target("Plant", engine::LayerMask::kPlants, at);
    Passive<battle::BasePlant>(o);
    Passive<battle::HealPlants>(o);
    return o;
  }
  GameObject* Monster(Vec2 at, int32_t row, bool boss) {
    GameObject* o = Target(boss ? "Boss" : "Monster", engine::LayerMask::kMonsters, at);
    if (!boss) Passive<battle::MonterBase>(o);
    o->AddComponent<battle::BaseOder>()->row = row;
    return o;
  }
  GameObject* Cannon(Vec2 at, bool spent) {
    GameObject* o = Target("Cannon", engine::LayerMask::kAll, at);
    Passive<battle::CannonSoul>(o)->reloaded = spent;
    return o;
  }

  // Init, then the slots shown as the reveal would show them (a hidden slot runs nothing).
  void InitBar(const std::vector<int32_t>& ids) {
    bar->Init(ids);
    for (size_t i = 0; i < ids.size(); ++i) slots[i]->gameObject()->SetActive(true);
  }

  engine::PointerEventData At(Vec2 p) {
    engine::PointerEventData e;
    e.worldPosition = p;
    e.dragging = true;
    return e;
  }
  // A whole drag from the slot to a point, with frames in between so the marker's
  // trigger sees what lies under it.
  void DragTo(SkillItem* slot, Vec2 to) {
    auto begin = At({-4, -3});
    slot->OnBeginDrag(begin);
    world.Tick(kDt);
    auto move = At(to);
    slot->OnDrag(move);
    world.Tick(kDt);
    world.Tick(kDt);
    slot->OnEndDrag(move);
    world.Tick(kDt);
  }
  size_t Count(const std::string& name) {
    size_t n = 0;
    for (GameObject* o : world.AllObjects())
      if (o->name == name) ++n;
    return n;
  }
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : world.AllObjects())
      if (o->name == name) out.push_back(o);
    return out;
  }

  engine::World world;
  CrowSkill* bar = nullptr;
  std::vector<SkillItem*> slots;
};

}  // namespace

TEST_F(SkillsTest, InitFillsTheSlotsFromTheShopTableAndHidesThem) {
  Own(5, 3);
  bar->Init({5, 2});
  EXPECT_EQ(slots[0]->id, 5);
  EXPECT_EQ(slots[0]->icon->sprite, "icon_item_5");
  EXPECT_EQ(slots[0]->sprite, "icon_item_5");
  EXPECT_EQ(slots[0]->price->text, "3");
  EXPECT_EQ(slots[0]->itemDragPrefab.name, "ItemMarker");
  EXPECT_EQ(slots[0]->timeReload, 5);
  EXPECT_EQ(slots[1]->id, 2);
  EXPECT_EQ(slots[1]->price->text, "0") << "an item never bought counts 0";
  for (auto* slot : slots) EXPECT_FALSE(slot->gameObject()->activeSelf());
}

TEST_F(SkillsTest, RevealShowsTheBarThenEachChosenSlotInTurn) {
  bar->bar->SetActive(false);
  bar->Init({0, 1});
  bar->Show();
  Run(0.18);
  EXPECT_FALSE(bar->bar->activeSelf());
  Run(0.04);  // 0.22 s
  EXPECT_TRUE(bar->bar->activeSelf());
  Run(0.76);  // 0.98 s: 0.2 + 0.5 + 0.3 not reached yet
  EXPECT_FALSE(slots[0]->gameObject()->activeSelf());
  Run(0.04);  // 1.02 s
  EXPECT_TRUE(slots[0]->gameObject()->activeSelf());
  EXPECT_FALSE(slots[1]->gameObject()->activeSelf());
  Run(0.3);  // 1.32 s
  EXPECT_TRUE(slots[1]->gameObject()->activeSelf());
  Run(2);
  EXPECT_FALSE(slots[2]->gameObject()->activeSelf()) << "only chosen items get a slot";
}

TEST_F(SkillsTest, RevealWithNoItemChosenLeavesTheBarHidden) {
  bar->bar->SetActive(false);
  bar->Init({});
  bar->Show();
  Run(3);
  EXPECT_FALSE(bar->bar->activeSelf()) << "no empty back panel without items";
  for (auto* slot : slots) EXPECT_FALSE(slot->gameObject()->activeSelf());
}

// The scene's layout: a 320 x 104 back panel behind three 84 x 84 slots 100 apart.
TEST_F(SkillsTest, TheBarIsFittedToTheSlotsOfTheChosenItems) {
  bar->bar->localPosition = {0, 0, 0};
  bar->bar->AddComponent<engine::UIRect>()->size = {320, 104};
  for (size_t i = 0; i < slots.size(); ++i) {
    GameObject* o = slots[i]->gameObject();
    o->localPosition = {-100.0f + 100.0f * static_cast<float>(i), 0, 0};
    o->AddComponent<engine::UIRect>()->size = {84, 84};
  }
  auto* rect = bar->bar->GetComponent<engine::UIRect>();
  const float margin = 320 - 284;  // around the three slots, as authored
  bar->Init({4});
  EXPECT_FLOAT_EQ(rect->size.x, 84 + margin);
  EXPECT_FLOAT_EQ(rect->size.y, 104);
  EXPECT_FLOAT_EQ(bar->bar->localPosition.x, -100) << "centred on the only slot";
  bar->Init({4, 1});
  EXPECT_FLOAT_EQ(rect->size.x, 184 + margin);
  EXPECT_FLOAT_EQ(bar->bar->localPosition.x, -50);
  bar->Init({4, 1, 6});
  EXPECT_FLOAT_EQ(rect->size.x, 320) << "three items: the authored panel";
  EXPECT_FLOAT_EQ(bar->bar->localPosition.x, 0);
  bar->Init({2});
  bar->Show();
  Run(0.22);
  EXPECT_TRUE(bar->bar->activeSelf());
  EXPECT_FLOAT_EQ(rect->size.x, 84 + margin) << "the margin stays the authored one";
}

TEST_F(SkillsTest, HidenHidesTheFigureAndDataChangleRefreshesEveryCount) {
  Own(0, 2);
  Own(4, 1);
  InitBar({0, 4});
  Own(0, 7);
  Own(4, 0);
  bar->DataChangle();
  EXPECT_EQ(slots[0]->price->text, "7");
  EXPECT_EQ(slots[1]->price->text, "0");
  bar->Hiden();
  EXPECT_FALSE(bar->bar->activeSelf());
}

TEST_F(SkillsTest, ASecondBarDestroysItself) {
  GameObject* other = world.CreateObject("Other");
  other->AddComponent<CrowSkill>();
  world.Tick(kDt);
  EXPECT_EQ(CrowSkill::instance.Get(), bar);
  EXPECT_EQ(Count("Other"), 0u);
}

TEST_F(SkillsTest, BombAndThunderAreActivatedWhereAskedAndToldTheirRow) {
  bar->CreateBomb(1.5f, -0.5f, 3);
  bar->CreateThunder(-2, 1, 0);
  auto bombs = Named("SkillBomb");
  auto thunders = Named("SkillThunder");
  ASSERT_EQ(bombs.size(), 1u);
  ASSERT_EQ(thunders.size(), 1u);
  EXPECT_TRUE(bombs[0]->activeSelf()) << "authored inactive, activated once placed";
  EXPECT_EQ(bombs[0]->position(), (engine::Vec3{1.5f, -0.5f, 0}));
  EXPECT_EQ(bombs[0]->GetComponent<EffectProbe>()->rows, std::vector<int32_t>{3});
  EXPECT_EQ(thunders[0]->GetComponent<EffectProbe>()->rows, std::vector<int32_t>{0});
}

TEST_F(SkillsTest, ASlotWithNothingOwnedStartsNoDrag) {
  InitBar({0});
  auto e = At({1, 1});
  slots[0]->OnBeginDrag(e);
  EXPECT_FALSE(slots[0]->itemDrag);
  EXPECT_EQ(Count("ItemMarker"), 0u);
}

TEST_F(SkillsTest, TheMarkerFollowsThePointerAboveTheField) {
  Own(3, 1);
  InitBar({3});
  auto begin = At({1, 2});
  slots[0]->OnBeginDrag(begin);
  ASSERT_TRUE(slots[0]->itemDrag);
  EXPECT_EQ(slots[0]->itemDrag->position(), (engine::Vec3{1, 2, 10}));
  EXPECT_EQ(slots[0]->itemDrag->GetComponent<SkillItemDrag>()->id, 3);
  auto move = At({-1, 0.5f});
  slots[0]->OnDrag(move);
  EXPECT_EQ(slots[0]->itemDrag->position(), (engine::Vec3{-1, 0.5f, 10}));
  slots[0]->OnEndDrag(move);
  world.Tick(kDt);
  EXPECT_EQ(Count("ItemMarker"), 0u) << "the marker goes with the release";
  EXPECT_EQ(Owned(3), 1) << "released over nothing: nothing spent";
  EXPECT_FALSE(slots[0]->lockClick);
}

namespace {
enum class Ground { Nothing, Plant, Monster, Boss, LoadedCannon, SpentCannon };
struct ReleaseCase {
  const char* name;
  int32_t item;
  Ground target;
  int32_t ownedAfter;  // of 3
  size_t bombs;
  size_t thunders;
};
}  // namespace

TEST_F(SkillsTest, ReleasingOverATargetAppliesTheItemOnlyWhereItActs) {
  const ReleaseCase cases[] = {
      {"shield on a plant", 0, Ground::Plant, 2, 0, 0},
      {"ring on a plant", 1, Ground::Plant, 2, 0, 0},
      {"power on a plant", 3, Ground::Plant, 2, 0, 0},
      {"speed on a plant", 4, Ground::Plant, 2, 0, 0},
      {"shield on empty ground", 0, Ground::Nothing, 3, 0, 0},
      {"shield on a monster", 0, Ground::Monster, 3, 0, 0},
      {"reload on a loaded cannon", 2, Ground::LoadedCannon, 3, 0, 0},
      {"reload on a spent cannon", 2, Ground::SpentCannon, 2, 0, 0},
      {"reload on a plant", 2, Ground::Plant, 3, 0, 0},
      {"bomb on a monster", 5, Ground::Monster, 2, 2, 0},
      {"bomb on a boss", 5, Ground::Boss, 2, 1, 0},
      {"bomb on empty ground", 5, Ground::Nothing, 3, 0, 0},
      {"bomb on a plant", 5, Ground::Plant, 3, 0, 0},
      {"thunder on a monster", 6, Ground::Monster, 2, 0, 2},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.ClearScene();
    engine::PlayerPrefs::DeleteAll();
    BuildBar();
    Own(c.item, 3);
    InitBar({c.item});
    const Vec2 spot{2, 0.5f};
    GameObject* plant = nullptr;
    switch (c.target) {
      case Ground::Nothing:
        break;
      case Ground::Plant:
        plant = Plant(spot);
        break;
      case Ground::Monster:
        Monster(spot, 1, false);
        break;
      case Ground::Boss:
        Monster(spot, 1, true);
        break;
      case Ground::LoadedCannon:
        Cannon(spot, false);
        break;
      case Ground::SpentCannon:
        Cannon(spot, true);
        break;
    }
    DragTo(slots[0], spot);
    EXPECT_EQ(Owned(c.item), c.ownedAfter);
    EXPECT_EQ(slots[0]->lockClick, c.ownedAfter < 3) << "a use locks the slot, a miss does not";
    EXPECT_EQ(Count("SkillBomb"), c.bombs);
    EXPECT_EQ(Count("SkillThunder"), c.thunders);
    if (plant) {
      auto* life = plant->GetComponent<battle::HealPlants>();
      EXPECT_EQ(life->hasSeld, c.item == 0);
      EXPECT_EQ(life->hasRebon, c.item == 1);
      EXPECT_EQ(plant->localScale, (Vec2{1, 1})) << "the marker's going shrinks it back";
    }
    for (GameObject* effect : Named("SkillBomb")) {
      EXPECT_EQ(effect->GetComponent<EffectProbe>()->rows, std::vector<int32_t>{1});
      EXPECT_EQ(effect->position(), (engine::Vec3{spot.x, spot.y, 0}));
    }
    EXPECT_EQ(slots[0]->price->text, std::to_string(c.ownedAfter)) << "the bar shows the count";
    EXPECT_EQ(Count("ItemMarker"), 0u);
  }
}

TEST_F(SkillsTest, TheLockBlocksDragsFromThatSlotOnlyAndEndsAfterAboutFiveSeconds) {
  Own(0, 5);
  Own(1, 5);
  InitBar({0, 1});
  Plant({2, 0});
  DragTo(slots[0], {2, 0});
  ASSERT_EQ(Owned(0), 4);
  ASSERT_TRUE(slots[0]->lockClick);

  auto e = At({0, 0});
  slots[0]->OnBeginDrag(e);
  EXPECT_FALSE(slots[0]->itemDrag) << "cooling down";
  slots[1]->OnBeginDrag(e);
  EXPECT_TRUE(slots[1]->itemDrag) << "the other slot stays usable";
  slots[1]->OnEndDrag(e);

  Run(4.8);
  EXPECT_TRUE(slots[0]->lockClick);
  Run(0.4);
  EXPECT_FALSE(slots[0]->lockClick);
  slots[0]->OnBeginDrag(e);
  EXPECT_TRUE(slots[0]->itemDrag);
}

TEST_F(SkillsTest, TheLockFillShrinksInStepsOfAHundredthAndStopsWithThePause) {
  Own(4, 1);
  InitBar({4});
  slots[0]->count = 1;
  slots[0]->UseItem();
  EXPECT_EQ(Owned(4), 0);
  EXPECT_FLOAT_EQ(slots[0]->time, 0.05f);
  EXPECT_FLOAT_EQ(slots[0]->cur, 5);
  slots[0]->Lock->fillAmount = 1;
  Run(5.0 / 60);
  EXPECT_FLOAT_EQ(slots[0]->Lock->fillAmount, 1) << "the first step lasts 0.1 s";
  Run(1.0 / 60);
  EXPECT_NEAR(slots[0]->Lock->fillAmount, 0.98f, 1e-5);
  Run(2.0 / 60);
  EXPECT_NEAR(slots[0]->Lock->fillAmount, 0.98f, 1e-5);
  Run(1.0 / 60);
  EXPECT_NEAR(slots[0]->Lock->fillAmount, 0.97f, 1e-5);

  // A paused battle holds the lock where it is.
  engine::Time::SetTimeScale(0);
  Run(10);
  EXPECT_NEAR(slots[0]->Lock->fillAmount, 0.97f, 1e-5);
  EXPECT_TRUE(slots[0]->lockClick);
  engine::Time::SetTimeScale(1);
  Run(5);
  EXPECT_FALSE(slots[0]->lockClick);
  EXPECT_NEAR(slots[0]->Lock->fillAmount, 0, 1e-3);
}

TEST_F(SkillsTest, TheSecondUseOfOneDragWritesTheSameCount) {
  Own(5, 2);
  InitBar({5});
  slots[0]->count = 2;
  slots[0]->UseItem();
  slots[0]->UseItem();
  EXPECT_EQ(Owned(5), 1);
}

TEST_F(SkillsTest, TheMarkerEnlargesTheLastAcceptedObjectItOverlaps) {
  GameObject* a = Plant({0, 0});
  GameObject* b = Plant({3, 0});
  GameObject* monster = Monster({6, 0}, 2, false);
  GameObject* marker = world.CreateObject("Marker");
  auto* drag = marker->AddComponent<SkillItemDrag>();
  drag->id = 0;
  marker->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
  marker->GetComponent<engine::CircleCollider2D>()->radius = 0.2f;
  auto moveTo = [&](float x) {
    marker->localPosition = {x, 0, 10};
    world.Tick(kDt);
  };
  const Vec2 big{1.1f, 1.1f}, rest{1, 1};

  moveTo(0.5f);  // over a
  EXPECT_EQ(drag->targetObject.Get(), a);
  EXPECT_EQ(a->localScale, big);
  b->localPosition = {0.6f, 0, 0};
  world.Tick(kDt);  // b slides under the marker too
  EXPECT_EQ(drag->targetObject.Get(), b);
  EXPECT_EQ(a->localScale, rest);
  EXPECT_EQ(b->localScale, big);
  b->localPosition = {3, 0, 0};
  world.Tick(kDt);  // b leaves: a is the target again, not enlarged, and b shrinks back
  EXPECT_EQ(drag->targetObject.Get(), a);
  EXPECT_EQ(a->localScale, rest);
  EXPECT_EQ(b->localScale, rest);
  EXPECT_EQ(drag->tempsObject.size(), 1u);
  moveTo(6);  // off a, onto a monster the shield does not act on
  EXPECT_FALSE(drag->targetObject);
  EXPECT_TRUE(drag->tempsObject.empty());
  EXPECT_EQ(a->localScale, rest);
  EXPECT_EQ(monster->localScale, rest);
}

TEST_F(SkillsTest, EachItemLooksForItsOwnLayer) {
  struct Case {
    int32_t id;
    int32_t layer;
  };
  const Case cases[] = {{0, engine::LayerMask::kPlants},   {1, engine::LayerMask::kPlants},
                        {2, engine::LayerMask::kAll},      {3, engine::LayerMask::kPlants},
                        {4, engine::LayerMask::kPlants},   {5, engine::LayerMask::kMonsters},
                        {6, engine::LayerMask::kMonsters}, {7, -1}};
  SkillItemDrag drag;
  for (const Case& c : cases) {
    drag.id = c.id;
    EXPECT_EQ(drag.AcceptedLayer(), c.layer) << "item " << c.id;
  }
}
