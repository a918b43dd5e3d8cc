// Rows and draw order: BaseOder, its subtree helpers and the row notifications' fallbacks.
#include "battle/base_oder.h"
#include "battle/cell.h"
#include "engine/particle_system.h"
#include "engine/render_mesh_renderer.h"
#include "engine/sprite_renderer.h"
#include "manager_test_world.h"

namespace {

// The weapon repeats each kind of component found above it, so a helper that takes the first match
// and one that walks the whole subtree leave different results on this tree.
class BaseOderTest : public manager_test::ManagerTest {
 protected:
  // A figure: root with BaseOder and a particle system, a body child with the mesh and a
  // sprite, and a weapon grandchild with its own BaseOder, mesh, sprite and particles.
  void SetUp() override {
    // The base goes first: it registers the component types and resets the shared services before
    // any object is created.
    ManagerTest::SetUp();
    root = world.CreateObject("Figure");
    oder = root->AddComponent<battle::BaseOder>();
    rootParticles = root->AddComponent<engine::ParticleSystem>();
    body = world.CreateObject("Body", root);
    bodyMesh = body->AddComponent<engine::MeshRenderer>();
    bodySprite = body->AddComponent<engine::SpriteRenderer>();
    weapon = world.CreateObject("Weapon", body);
    weaponOder = weapon->AddComponent<battle::BaseOder>();
    weaponMesh = weapon->AddComponent<engine::MeshRenderer>();
    weaponSprite = weapon->AddComponent<engine::SpriteRenderer>();
    weaponParticles = weapon->AddComponent<engine::ParticleSystem>();
    // No row used in these tests yields -7, so a renderer still showing it was not written to.
    for (engine::Renderer* r : std::initializer_list<engine::Renderer*>{
             rootParticles, bodyMesh, bodySprite, weaponMesh, weaponSprite, weaponParticles})
      r->sortingOrder = -7;
  }

  // The world is constructed with the fixture, before SetUp. The raw pointers below refer to
  // objects inside it and are not owned here.
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* weapon = nullptr;
  battle::BaseOder* oder = nullptr;
  battle::BaseOder* weaponOder = nullptr;
  engine::ParticleSystem* rootParticles = nullptr;
  engine::MeshRenderer* bodyMesh = nullptr;
  engine::SpriteRenderer* bodySprite = nullptr;
  engine::MeshRenderer* weaponMesh = nullptr;
  engine::SpriteRenderer* weaponSprite = nullptr;
  engine::ParticleSystem* weaponParticles = nullptr;
};

TEST_F(BaseOderTest, EachRowHasItsBaseOrderPlusTheKindsOffset) {
  // The defaults are bases 5, 15, 25, 35 and 45 plus an offset of 2, so row 3 gives 35 + 2 = 37.
  const int32_t expected[5] = {7, 17, 27, 37, 47};
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(oder->OrderForRow(row), expected[row]);
  oder->addOderByType = 4;
  // The field names count rows from one while the code counts from zero: minOderRow3 is the base
  // of row 2, hence 100 + 4.
  oder->minOderRow3 = 100;
  EXPECT_EQ(oder->OrderForRow(2), 104);
}

TEST_F(BaseOderTest, AssigningARowSortsTheFirstMeshOfTheFigure) {
  // The root has no mesh of its own, so the search goes down to the body's.
  oder->SetRow(3);
  EXPECT_EQ(oder->Row(), 3);
  EXPECT_EQ(bodyMesh->sortingOrder, 37);
  EXPECT_EQ(weaponMesh->sortingOrder, -7);  // only the first mesh
  EXPECT_EQ(bodySprite->sortingOrder, -7);
}

TEST_F(BaseOderTest, AssigningARowWithoutSetOderOnlyStoresIt) {
  // The flag gates the sorting, not the storing; with it on, row 1 would have put the body's mesh
  // at 17.
  oder->setOder = false;
  oder->SetRow(1);
  EXPECT_EQ(oder->row, 1);
  EXPECT_EQ(bodyMesh->sortingOrder, -7);
}

class OutOfRangeRowTest : public BaseOderTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(OutOfRangeRowTest, IsStoredAndChangesNoOrder) {
  const int32_t row = GetParam();
  oder->SetRow(row);
  EXPECT_EQ(oder->row, row);
  // The sorting helpers receive the row as an argument, so each has to reject a bad one itself and
  // not rely on SetRow.
  oder->RigOderByRow(row);
  oder->TempRigOderByRow(row);
  oder->ImageOderByRow(row);
  oder->SetBulletOderByRow(row);
  oder->SetParticleRowOder(row);
  // Even a row without an order is passed down and stored in the nested BaseOder.
  battle::BaseOder::FindChildSetRow(root, row);
  EXPECT_EQ(weaponOder->row, row);
  for (engine::Renderer* r : std::initializer_list<engine::Renderer*>{
           rootParticles, bodyMesh, bodySprite, weaponMesh, weaponSprite, weaponParticles})
    EXPECT_EQ(r->sortingOrder, -7) << r->gameObject()->name << " " << r->TypeName();
}

// The values sit just below the first valid row 0, just above the last valid row 4, and far
// outside.
INSTANTIATE_TEST_SUITE_P(Rows, OutOfRangeRowTest, ::testing::Values(-1, 5, 99));

TEST_F(BaseOderTest, ImageOrderGoesToTheFirstSpriteOnly) {
  oder->ImageOderByRow(4);
  EXPECT_EQ(bodySprite->sortingOrder, 47);
  EXPECT_EQ(weaponSprite->sortingOrder, -7);
  EXPECT_EQ(bodyMesh->sortingOrder, -7);
}

TEST_F(BaseOderTest, BulletOrderGoesToTheFirstSpriteAndEveryParticleSystem) {
  // Sprites and particles are treated differently: the search for a sprite stops at the body's,
  // while particle systems are collected from the root down to the weapon.
  oder->SetBulletOderByRow(1);
  EXPECT_EQ(bodySprite->sortingOrder, 17);
  EXPECT_EQ(weaponSprite->sortingOrder, -7);
  EXPECT_EQ(rootParticles->sortingOrder, 17);
  EXPECT_EQ(weaponParticles->sortingOrder, 17);
  EXPECT_EQ(bodyMesh->sortingOrder, -7);
}

TEST_F(BaseOderTest, FindChildSortsEverySpriteOfTheSubtree) {
  // This helper takes a finished order, not a row: 61 is written as given, with no base or offset
  // added.
  battle::BaseOder::FindChild(body, 61);
  EXPECT_EQ(bodySprite->sortingOrder, 61);
  EXPECT_EQ(weaponSprite->sortingOrder, 61);
  EXPECT_EQ(bodyMesh->sortingOrder, -7);
  battle::BaseOder::FindChild(nullptr, 3);  // nothing to sort
}

TEST_F(BaseOderTest, FindChildSetRowGivesEveryNestedBaseOderTheRow) {
  weapon->SetActive(false);  // hidden parts are sorted too, ready for when they show
  // Each BaseOder sorts the first mesh below itself, so the root reaches the body's and the weapon
  // its own.
  battle::BaseOder::FindChildSetRow(root, 2);
  EXPECT_EQ(oder->row, 2);
  EXPECT_EQ(weaponOder->row, 2);
  EXPECT_EQ(bodyMesh->sortingOrder, 27);
  EXPECT_EQ(weaponMesh->sortingOrder, 27);  // the weapon's own figure
}

TEST_F(BaseOderTest, FindChildSetRowSortsParentsBeforeChildren) {
  // Both BaseOders find the weapon's mesh first when the body has none; the nested one,
  // visited after its parent, decides.
  engine::Destroy(bodyMesh);
  // Completes the removal, so the search from the root no longer stops at the body's mesh.
  world.FlushDestroyed();
  // The offset tells the two writers apart: the root's BaseOder would write 5 + 2 = 7, the
  // weapon's 5 + 5 = 10. Visiting the child first would leave 7.
  weaponOder->addOderByType = 5;
  battle::BaseOder::FindChildSetRow(root, 0);
  EXPECT_EQ(weaponMesh->sortingOrder, 10);
}

TEST_F(BaseOderTest, FiguresWithoutRenderersIgnoreSorting) {
  auto* bare = world.CreateObject("Bare")->AddComponent<battle::BaseOder>();
  bare->SetRow(2);
  bare->ImageOderByRow(2);
  bare->SetBulletOderByRow(2);
  bare->setOderAll(9);
  EXPECT_EQ(bare->row, 2);
}

TEST_F(BaseOderTest, ARowNotificationWithoutAHandlerIsIgnored) {
  // No component in this tree handles either name. Had one of them reached SetRow, the row would
  // be 3 and the body's mesh at 37.
  root->SendMessage("SetRowOder", 3);
  root->BroadcastMessage("SetOderByRow", 3);
  EXPECT_EQ(oder->row, 0);
  EXPECT_EQ(bodyMesh->sortingOrder, -7);
}

}  // namespace
