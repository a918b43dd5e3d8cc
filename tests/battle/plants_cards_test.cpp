// Plant cards: dragging a card over the field, the ghost in the targeted cell, placing and
// paying; and the two loadout views.
#include <gtest/gtest.h>

#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/game_plant_item.h"
#include "battle/item_drag.h"
#include "battle/item_plant_seleted.h"
#include "battle/plant_item.h"
#include "engine/animator.h"
#include "engine/input.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "plants_test_support.h"

using plantstest::PlantsProbe;

namespace {

// Drives a plant card through its begin, move and end drag handlers over a small world of real
// trigger cells, then checks what the drag leaves behind. Each step is a direct handler call with
// a hand-made pointer event followed by one frame, so cell triggers and the animator have caught
// up before anything is read. The card, the dragged image and the ghost share the manager's sun
// count, the plant table and each cell's hasPlant flag. A drag has to begin before it can move or
// end, because the image and ghost only exist from the begin step on. The last test needs no
// battle: it feeds values straight into the two loadout views.
const char* kCardController = R"({
  "parameters": [{"name": "add", "type": "Trigger"}, {"name": "remove", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": {"length": 1, "tracks": []}},
             {"name": "Added", "clip": {"length": 1, "tracks": []}},
             {"name": "Removed", "clip": {"length": 1, "tracks": []}}],
  "transitions": [{"from": "any", "to": "Added", "conditions": [{"trigger": "add"}]},
                  {"from": "any", "to": "Removed", "conditions": [{"trigger": "remove"}]}]
})";

class PlantCard : public plantstest::PlantsWorld {
 public:
  // Builds manager, card and cells in that order. The icon and price widgets are attached before
  // SetPlantData, because the record's sprite and price are expected to show up in them.
  void SetUp() override {
    PlantsWorld::SetUp();
    // The battle manager stays asleep: the cards only read its sun, table and SubSun.
    engine::GameObject* holder = world.CreateObject("Battle");
    // Deactivated before the component is added, so the manager never gets an active moment in
    // which to wake.
    holder->SetActive(false);
    manager = holder->AddComponent<battle::GameManager>();
    battle::GameManager::instance = manager;
    // Enough for the 100-sun flower: one placement leaves 200, while a refused or cancelled one
    // must leave 300.
    manager->sunNumber = 300;
    battle::Plant flower;
    flower.id = 0;
    flower.health = 140;
    flower.damage = 25;
    flower.delay = 2;
    flower.price = 100;
    flower.icon = "card_flower";
    flower.plant = {"PlantsTestDragImage"};
    flower.PlantTemp = {"PlantsTestGhost"};
    flower.PlantPrefab = {"PlantsTestFlower"};
    table.plants = {flower};
    // The manager keeps a pointer, so the table is a fixture member rather than a local of SetUp.
    manager->dataPlants = &table;

    engine::GameObject* cardObject = world.CreateObject("Card");
    animator = cardObject->AddComponent<engine::Animator>();
    animator->controller = nlohmann::json::parse(kCardController);
    card = cardObject->AddComponent<battle::GamePlantItem>();
    card->icon = world.CreateObject("Icon", cardObject)->AddComponent<engine::Image>();
    card->price = world.CreateObject("Price", cardObject)->AddComponent<engine::Text>();
    card->SetPlantData(flower);

    // With unit boxes, A covers x from -0.5 to 0.5 and B from 0.3 to 1.3, so they overlap between
    // 0.3 and 0.5. The far cell covers 4.5 to 5.5 and touches neither. The tests pick their drag
    // points from these ranges.
    cellA = MakeCell(0, 0, 1);
    cellB = MakeCell(0.8f, 0, 1);
    far = MakeCell(5, 0, 2);
    Run(plantstest::kFrame);
  }
  // The instance is static and points into this fixture's world, so it is cleared before that
  // world goes away.
  void TearDown() override { battle::GameManager::instance.Reset(); }

  // The box is a trigger of one unit around the cell's position. The row is stored on the cell
  // itself and need not match its y.
  battle::Cell* MakeCell(float x, float y, int32_t row) {
    engine::GameObject* o = world.CreateObject("Cell" + std::to_string(++cells_));
    o->localPosition = {x, y, 0};
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1, 1};
    auto* cell = o->AddComponent<battle::Cell>();
    cell->row = row;
    return cell;
  }
  engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.worldPosition = {x, y};
    return e;
  }
  // The frame after the handler lets the animator act on the trigger that was set; the state names
  // are read after it.
  void Begin(float x, float y) {
    auto e = At(x, y);
    card->OnBeginDrag(e);
    Run(plantstest::kFrame);
  }
  void DragTo(float x, float y) {
    auto e = At(x, y);
    card->OnDrag(e);
    Run(plantstest::kFrame);
  }
  // The event's position is (0, 0), which lies inside cell A, wherever the drag really ended. A
  // plant that lands in the far cell, or no plant at all, therefore shows that the release goes by
  // the cell targeted during the drag and not by this event.
  void Release() {
    auto e = At(0, 0);
    card->OnEndDrag(e);
    Run(plantstest::kFrame);
  }
  // Null while no image exists, so a test that expects one asserts card->obj or Ghost() first.
  battle::ItemDrag* Drag() {
    return card->obj ? card->obj->GetComponent<battle::ItemDrag>() : nullptr;
  }
  engine::GameObject* Ghost() { return Drag() ? Drag()->tempInCell.Get() : nullptr; }
  std::vector<battle::BasePlant*> Placed() {
    return world.FindObjectsOfType<battle::BasePlant>(true);
  }

  battle::DataPlants table;
  battle::GameManager* manager = nullptr;
  engine::Animator* animator = nullptr;
  battle::GamePlantItem* card = nullptr;
  battle::Cell* cellA = nullptr;
  battle::Cell* cellB = nullptr;
  battle::Cell* far = nullptr;

 private:
  int cells_ = 0;
};

TEST_F(PlantCard, RecordFillsTheCard) {
  EXPECT_EQ(card->id, 0);
  EXPECT_EQ(card->txtprice, 100);
  EXPECT_EQ(card->price->text, "100");
  EXPECT_EQ(card->icon->sprite, "card_flower");
  EXPECT_EQ(card->sprite, "card_flower");
  EXPECT_EQ(card->target.name, "PlantsTestDragImage");
  EXPECT_EQ(card->temp.name, "PlantsTestGhost");
  EXPECT_TRUE(card->CheckSun());
  // One sun short of the price of 100. The check reads the manager's current count, so no new
  // SetPlantData is needed.
  manager->sunNumber = 99;
  EXPECT_FALSE(card->CheckSun());
}

TEST_F(PlantCard, TooLittleSunPlaysRemoveAndMakesNoImage) {
  // 60 is below the price of 100, so the drag is refused at its very start and the card plays its
  // refusal instead.
  manager->sunNumber = 60;
  Begin(0, 0);
  EXPECT_FALSE(card->obj);
  EXPECT_TRUE(world.FindObjectsOfType<battle::ItemDrag>(true).empty());
  EXPECT_EQ(animator->GetCurrentStateName(), "Removed");
}

TEST_F(PlantCard, DragShowsTheImageUnderTheFingerAndTheGhostInTheFreeCell) {
  // (3, 3) is outside all three cells: the image and ghost are created, but there is nothing to
  // target yet.
  Begin(3, 3);
  ASSERT_TRUE(card->obj);
  EXPECT_EQ(animator->GetCurrentStateName(), "Added");
  EXPECT_EQ(card->obj->position(), (engine::Vec3{3, 3, 10}));
  EXPECT_EQ(card->obj->GetComponentInChildren<engine::MeshRenderer>()->sortingOrder, 90);
  ASSERT_TRUE(Ghost());
  EXPECT_FALSE(Ghost()->activeSelf()) << "hidden while no cell is targeted";

  DragTo(0.1f, 0.1f);
  EXPECT_EQ(card->obj->position(), (engine::Vec3{0.1f, 0.1f, 10}));
  EXPECT_EQ(Drag()->cellTarget.Get(), cellA->gameObject());
  EXPECT_TRUE(Ghost()->activeSelf());
  // The image follows the pointer to (0.1, 0.1), while the ghost snaps to the centre of the cell.
  EXPECT_EQ(Ghost()->position().xy(), (engine::Vec2{0, 0}));
  // Cell A is in row 1 and gives 17, well under the 90 of the dragged image, which therefore draws
  // over the ghost.
  EXPECT_EQ(Ghost()->GetComponentInChildren<engine::MeshRenderer>()->sortingOrder, 15 + 2)
      << "sorted by the cell's row";
}

TEST_F(PlantCard, ReleaseOverAFreeCellPlacesThePlantAndPays) {
  Begin(3, 3);
  DragTo(5, 0.2f);
  // Handles, not raw pointers: once the release has destroyed the objects they test false, where a
  // raw pointer would dangle.
  engine::Handle<engine::GameObject> image = card->obj;
  engine::Handle<engine::GameObject> ghost = Ghost();
  Release();
  const auto placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  battle::BasePlant* plant = placed[0];
  // The pointer was at y 0.2, yet the plant stands on the cell's centre at y 0.
  EXPECT_EQ(plant->gameObject()->position(), (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(plant->cell.Get(), far);
  EXPECT_TRUE(far->hasPlant);
  EXPECT_EQ(plant->plantData.health, 140);
  EXPECT_EQ(plant->damagePerShoot, 25);
  EXPECT_FLOAT_EQ(plant->timeReload, 2);
  EXPECT_EQ(plant->GetComponent<battle::HealPlants>()->CurrentHealth(), 140);
  EXPECT_EQ(plant->GetComponent<battle::BaseOder>()->row, 2);
  EXPECT_TRUE(plant->gameObject()->activeInHierarchy());
  // 300 minus the price of 100.
  EXPECT_EQ(manager->sunNumber, 200);
  EXPECT_FALSE(image);
  EXPECT_FALSE(ghost);
  EXPECT_FALSE(card->obj);
  // The record's reload is in place before the plant's first frame: it may fire at once.
  EXPECT_FLOAT_EQ(plant->timer, 2);
}

TEST_F(PlantCard, ReleaseOutsideEveryCellCostsNothing) {
  Begin(3, 3);
  // Still 1.5 units short of the far cell's left edge at 4.5, so no cell is targeted at the
  // release. The image and ghost have to go all the same.
  DragTo(3, 2);
  engine::Handle<engine::GameObject> image = card->obj;
  engine::Handle<engine::GameObject> ghost = Ghost();
  Release();
  EXPECT_TRUE(Placed().empty());
  EXPECT_EQ(manager->sunNumber, 300);
  EXPECT_FALSE(image);
  EXPECT_FALSE(ghost);
}

TEST_F(PlantCard, OccupiedOrClosedCellsAreNeverTargeted) {
  // Two different reasons to refuse a cell: the far one is flagged as taken though its box still
  // works, and A is free but its box is off.
  far->hasPlant = true;
  cellA->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);  // a closed lane
  Begin(3, 3);
  DragTo(5, 0);
  EXPECT_FALSE(Drag()->cellTarget);
  EXPECT_FALSE(Ghost()->activeSelf());
  // Inside A's range only; B starts at 0.3, so it cannot stand in as a target.
  DragTo(-0.1f, 0);
  EXPECT_FALSE(Drag()->cellTarget);
  EXPECT_FALSE(Ghost()->activeSelf());
  Release();
  EXPECT_TRUE(Placed().empty());
  EXPECT_EQ(manager->sunNumber, 300);
}

TEST_F(PlantCard, LeavingTheLaterCellKeepsItAsTargetUntilAllAreLeft) {
  Begin(3, 3);
  DragTo(-0.1f, 0);  // A only
  EXPECT_EQ(Drag()->cellTarget.Get(), cellA->gameObject());
  // Both boxes contain 0.4. The cell entered last becomes the target, so B replaces A.
  DragTo(0.4f, 0);  // A and B
  EXPECT_EQ(Drag()->cellTarget.Get(), cellB->gameObject());
  EXPECT_NEAR(Ghost()->position().x, 0.8f, 1e-5);
  DragTo(-0.1f, 0);  // B left, still over A
  // Leaving B takes it off the list but does not hand the target back to A. Only an empty list
  // clears the target, so a release here would still go by B.
  EXPECT_EQ(Drag()->cellTarget.Get(), cellB->gameObject());
  EXPECT_TRUE(Ghost()->activeSelf());
  EXPECT_NEAR(Ghost()->position().x, 0.8f, 1e-5) << "the ghost stays where it was";
  EXPECT_EQ(Drag()->cellTargetList.size(), 1u);
  DragTo(3, 3);  // A left too
  EXPECT_FALSE(Drag()->cellTarget);
  EXPECT_FALSE(Ghost()->activeSelf());
}

TEST_F(PlantCard, CardWithoutImageTemplateIgnoresTheDrag) {
  // The 300 sun would cover the price, so the missing template alone stops the drag. Neither
  // trigger fires and the card stays in Idle.
  card->target = {};
  Begin(0, 0);
  EXPECT_FALSE(card->obj);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(PlantCard, IdOutsideThePlantTableIsLoggedAndPlacesNothing) {
  Begin(3, 3);
  DragTo(5, 0);
  // Changed only after the drag has begun, so the image and target exist and the lookup fails at
  // the release. The table holds a single record, which puts 4 out of range.
  card->id = 4;
  // Opened before the release, since the message is written during it.
  engine::LogCapture log;
  Release();
  EXPECT_TRUE(Placed().empty());
  EXPECT_EQ(manager->sunNumber, 300);
  EXPECT_TRUE(log.Contains("card id 4"));
  EXPECT_FALSE(far->hasPlant);
}

TEST(PlantLoadoutViews, ShowWhatTheLoadoutGivesThem) {
  engine::World world;
  engine::GameObject* item = world.CreateObject("Item");
  auto* view = item->AddComponent<battle::PlantItem>();
  view->icon = world.CreateObject("Icon", item)->AddComponent<engine::Image>();
  view->price = world.CreateObject("Price", item)->AddComponent<engine::Text>();
  engine::GameObject* frame = world.CreateObject("Frame", item);
  view->iconSeleted = frame->AddComponent<engine::Image>();
  // The mark sits under the frame and has its own active flag: SetSeleted switches the mark,
  // SetUnlock the frame. That is why the checks read activeSelf, which ignores an inactive parent.
  engine::GameObject* mark = world.CreateObject("Mark", frame);
  // Starts hidden, so that the later check proves SetUnlock turned it on.
  frame->SetActive(false);
  view->Init(3, "rose", "150");
  EXPECT_EQ(view->id, 3);
  EXPECT_EQ(view->icon->sprite, "rose");
  EXPECT_EQ(view->price->text, "150");
  view->SetSeleted(false);
  EXPECT_FALSE(view->seleted);
  EXPECT_FALSE(mark->activeSelf());
  view->SetSeleted(true);
  EXPECT_TRUE(mark->activeSelf());
  view->SetUnlock(true);
  EXPECT_TRUE(view->unlock);
  EXPECT_TRUE(frame->activeSelf());

  engine::GameObject* slot = world.CreateObject("Slot");
  auto* chosen = slot->AddComponent<battle::ItemPlantSeleted>();
  chosen->icon = world.CreateObject("Icon", slot)->AddComponent<engine::Image>();
  chosen->price = world.CreateObject("Price", slot)->AddComponent<engine::Text>();
  // The setters take text and fill both the slot's own field and its widget, so each value is
  // checked in two places.
  chosen->SetSprite("bell");
  chosen->SetTxtprice("75");
  EXPECT_EQ(chosen->sprite, "bell");
  EXPECT_EQ(chosen->icon->sprite, "bell");
  EXPECT_EQ(chosen->txtprice, "75");
  EXPECT_EQ(chosen->price->text, "75");
}

}  // namespace
