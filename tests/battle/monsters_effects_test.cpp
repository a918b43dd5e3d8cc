// Shots and area effects: who they burst on, where, with which row and damage, and how long
// they live.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/body.h"
#include "battle/bullet.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/bullet_base.h"
#include "battle/bullet_move.h"
#include "battle/monter_attack.h"
#include "battle/seld.h"
#include "engine/instantiate.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "monsters_test_support.h"

using battle::BulletAutoDestroy;
using battle::BulletBase;
using battle::ExploType;
using battle::MonterAttack;
using monsters_test::LaneY;

namespace {

// Builds small scenes in a simulated world, ticks them in fixed frames and checks what shots and
// area effects do to the targets they touch. A shot does no direct harm in these scenes: it leaves
// a burst object, and that burst takes health from what it overlaps a moment later, so tests find
// the bursts by name and run a little longer before reading health. Handles rather than raw
// pointers follow objects that may be destroyed, because a handle turns false once its object is
// gone. Tests that loop over cases share one world, so each pass removes its own objects before
// the next begins.
class ShotsAndEffects : public monsters_test::Field {
 protected:
  // A plant's shot flying right along a lane, its burst point just ahead of it.
  BulletBase* Shot(BulletBase::Style style, float x, float y, int32_t row, int32_t damage) {
    engine::GameObject* o = world.CreateObject("Shot");
    o->localPosition = {x, y, 0};
    auto* shot = o->AddComponent<BulletBase>();
    shot->style = style;
    shot->speed = 6;
    shot->damage = damage;
    shot->row = row;
    shot->softExplosion = {"MonBurst"};
    // The marker is a child of the shot, so it travels with it and stays 0.2 ahead. Tests use that
    // offset to tell a burst placed at the marker from one placed at the shot itself.
    engine::GameObject* expo = world.CreateObject("Expo", o);
    expo->localPosition = {0.2f, 0, 0};
    shot->expoPosition = expo;
    Box(o, {0.2f, 0.2f}, true);
    return shot;
  }

  // An area effect placed in the world, without template.
  template <class Effect>
  Effect* Area(float x, float y, ExploType type, int32_t row, int32_t damage, float time = 1,
               engine::Vec2 size = {0.5f, 0.5f}) {
    // Works for both effect classes used here because each has type, row, damage and time. The
    // time is a lifetime in seconds and defaults to 1, so an area outlives a short run unless the
    // test destroys it.
    engine::GameObject* o = world.CreateObject("Area");
    o->localPosition = {x, y, 0};
    auto* effect = o->AddComponent<Effect>();
    effect->type = type;
    effect->row = row;
    effect->damage = damage;
    effect->time = time;
    Box(o, size, true);
    return effect;
  }
};

TEST_F(ShotsAndEffects, BasicShotPassesOtherRowsAndBurstsOnItsOwnRow) {
  // A monster of row 2 drawn across row 1's line, then a monster of row 1 further on.
  engine::GameObject* stranger = Target("Stranger", 1, LaneY(1), 2);
  engine::GameObject* foe = Target("Foe", 3, LaneY(1), 1);
  engine::Handle<engine::GameObject> shot =
      Shot(BulletBase::Style::Basic, 0, LaneY(1), 1, 30)->gameObject();
  // The handle empties when the shot bursts, which ends the run early. At speed 6 the foe is
  // reached in under half a second, so using up the 2 s means the shot missed.
  ASSERT_TRUE(RunUntil([&] { return !shot; }, 2));
  EXPECT_EQ(Health(stranger), 200);
  // The burst has only just appeared when the shot vanishes. These few frames let it overlap the
  // foe and take 30 from 200.
  Run(0.1);
  EXPECT_EQ(Health(foe), 170);
  auto bursts = Named("MonBurst");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->row, 1);
  // The foe's centre is at 3. Taking off 0.3 for its half box and 0.1 for half the shot's box
  // gives the contact point 2.6, and the marker adds 0.2, so about 2.8. The tolerance covers one
  // frame of flight, 6 / 60 = 0.1.
  EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->damage, 30);
  // The burst comes up at the marker ahead of the shot, in front of the foe.
  EXPECT_NEAR(bursts[0]->position().x, 3 - 0.3 - 0.1 + 0.2, 0.15);
}

TEST_F(ShotsAndEffects, BasicShotIgnoresColliderOutsideTheMonstersLayer) {
  engine::GameObject* plant = Plant("Friend", 1, LaneY(1), 1);
  engine::Handle<engine::GameObject> shot =
      Shot(BulletBase::Style::Basic, 0, LaneY(1), 1, 30)->gameObject();
  // Half a second at speed 6 carries the shot 3 units, well past the plant at 1, so the shot has
  // really crossed it and was not merely short of it.
  Run(0.5);
  EXPECT_TRUE(shot);
  EXPECT_EQ(Count("MonBurst"), 0);
  EXPECT_EQ(PlantHealth(plant), 1000);
}

TEST_F(ShotsAndEffects, CanonBallBurstsAtEachOfThreeMonstersAndRollsOn) {
  std::vector<engine::GameObject*> foes{Target("A", 1, LaneY(3), 3), Target("B", 3, LaneY(3), 3),
                                        Target("C", 5, LaneY(3), 3)};
  engine::Handle<engine::GameObject> shot =
      Shot(BulletBase::Style::Canon, 0, LaneY(3), 3, 99)->gameObject();
  std::vector<engine::GameObject*> seen;  // bursts live 1 s, longer than this run
  // Ticking frame by frame catches each burst as it appears. One burst stays in the world for many
  // frames, so it is counted and checked only the first time its pointer is met.
  for (int i = 0; i < 80; ++i) {          // 1.33 s: past all three
    world.Tick(monsters_test::kDt);
    for (engine::GameObject* b : Named("MonBurst"))
      if (std::find(seen.begin(), seen.end(), b) == seen.end()) {
        seen.push_back(b);
        EXPECT_EQ(b->GetComponent<BulletAutoDestroy>()->row, 3);
        // The ball's bursts keep their own authored damage.
        EXPECT_EQ(b->GetComponent<BulletAutoDestroy>()->damage, 10);
      }
  }
  const size_t bursts = seen.size();
  EXPECT_EQ(bursts, 3u);
  ASSERT_TRUE(shot);
  // 80 frames at speed 6 cover about 8 units, so a position beyond 6 shows that the ball was not
  // stopped by the last monster at 5.
  EXPECT_GT(shot->position().x, 6);
  Run(0.2);
  // Each foe loses the burst's own 10 exactly once. The ball's 99 must not reach them.
  for (auto* foe : foes) EXPECT_EQ(Health(foe), 190) << foe->name;
}

TEST_F(ShotsAndEffects, LinkShotBurstsAtTheMonstersHeightEvenOverABodyPart) {
  struct Case {
    const char* what;
    bool bodyPart;
  };
  for (const Case c : {Case{"monster itself", false}, Case{"body part", true}}) {
    SCOPED_TRACE(c.what);
    // The monster stands at y -1.3; what the shot touches sits at y -1.
    engine::GameObject* monster = world.CreateObject("Monster");
    monster->localPosition = {2, -1.3f, 0};
    SetRow(monster, 1);
    monster->AddComponent<battle::MonterHealth>();
    engine::GameObject* touched = monster;
    if (c.bodyPart) {
      // The torso hangs two levels below the monster, with the figure in between, so the shot has
      // to look past the direct parent to find the monster whose height it needs.
      engine::GameObject* figure = world.CreateObject("Figure", monster);
      touched = world.CreateObject("Torso", figure);
      touched->AddComponent<battle::Body>();
    }
    // This sets a world position. In the first case it moves the monster itself up to -1, so the
    // burst is expected there; in the second only the torso moves and the monster's root stays at
    // -1.3.
    touched->SetPosition({2, -1, 0});
    touched->layer = engine::LayerMask::kMonsters;
    SetRow(touched, 1);
    Box(touched, {0.4f, 0.4f});

    engine::Handle<engine::GameObject> shot =
        Shot(BulletBase::Style::Link, 0, -1, 1, 40)->gameObject();
    float hitX = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          // Keeps the last position seen while the shot was alive. It can lag the burst by one
          // frame, 0.1 units, hence the 0.11 tolerance below. A burst at the marker, 0.2 ahead,
          // would fail that check.
          if (shot) hitX = shot->position().x;
          return !shot;
        },
        2));
    auto bursts = Named("MonBurst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_FLOAT_EQ(bursts[0]->position().y, c.bodyPart ? -1.3f : -1.0f);
    EXPECT_NEAR(bursts[0]->position().x, hitX, 0.11);
    EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->damage, 40);
    // The burst would live on into the next case and be counted there, so it goes together with
    // the monster, and a few frames pass before new objects are made.
    engine::Destroy(monster);
    for (auto* b : bursts) engine::Destroy(b);
    Run(0.05);
  }
}

TEST_F(ShotsAndEffects, FallingShotBurstsBelowItsHeightWhenItsTargetIsGone) {
  BulletBase* shot = Shot(BulletBase::Style::Link, 1, 2, 4, 60);
  // Turns the shot downwards with the lane's height as its end point. Nothing stands in its way,
  // so only reaching that height can make it burst.
  shot->Telepot(LaneY(4));
  EXPECT_TRUE(shot->isBack);
  EXPECT_EQ(shot->huong, (engine::Vec2{0, -1}));
  engine::Handle<engine::GameObject> handle = shot->gameObject();
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 3));
  auto bursts = Named("MonBurst");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_LT(bursts[0]->position().y, LaneY(4));
  // A frame of falling covers 0.1, so the shot may overshoot the lane by a frame or so before it
  // notices. The exact x of 1 also shows that the burst is not shifted to the marker at 1.2.
  EXPECT_GT(bursts[0]->position().y, LaneY(4) - 0.2f);
  EXPECT_FLOAT_EQ(bursts[0]->position().x, 1);
  EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->row, 4);
  EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->damage, 60);
}

TEST_F(ShotsAndEffects, PlainShotBurstsOnAnyRowAndHandsNoDamage) {
  engine::GameObject* foe = Target("Foe", 1, 0, 3);
  engine::GameObject* o = world.CreateObject("Plain");
  auto* shot = o->AddComponent<battle::BulletMove>();
  shot->speed = 6;
  shot->damage = 77;
  shot->softExplosion = {"MonBurst"};
  shot->SetOderByRow(0);
  Box(o, {0.2f, 0.2f}, true);
  engine::Handle<engine::GameObject> handle = o;
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 2));
  auto bursts = Named("MonBurst");
  ASSERT_EQ(bursts.size(), 1u);
  // The template's 10 remains, so the 77 set on the shot was not passed on.
  EXPECT_EQ(bursts[0]->GetComponent<BulletAutoDestroy>()->damage, 10);
  EXPECT_EQ(Health(foe), 200);  // a row 0 burst does not hurt a row 3 monster
}

TEST_F(ShotsAndEffects, PlainShotSortsItsPictureOnItsOwnScale) {
  engine::GameObject* o = world.CreateObject("Plain");
  auto* shot = o->AddComponent<battle::BulletMove>();
  shot->oderDelta = 2;
  engine::GameObject* picture = world.CreateObject("Picture", o);
  auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
  shot->image = picture;
  shot->SetOderByRow(3);
  EXPECT_EQ(sprite->sortingOrder, 22);
  // Row 7 is stored, but it gives no new sorting order, so the picture keeps the 22 it got from
  // row 3.
  shot->SetOderByRow(7);
  EXPECT_EQ(shot->row, 7);
  EXPECT_EQ(sprite->sortingOrder, 22);
}

TEST_F(ShotsAndEffects, PoisonTicksAfterAFifthOfASecondThenEverySecondWhileTheCloudLasts) {
  struct Case {
    float lifetime;
    int ticks;
  };
  // Ticks fall at 0.2, 1.2 and 2.2 s. A cloud of 1 s therefore ticks once, leaving 193, and one of
  // 3 s ticks three times, leaving 179.
  for (const Case c : {Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.lifetime);
    engine::GameObject* foe = Target("Foe", 0, LaneY(2), 2);
    auto* cloud = Area<BulletAutoDestroy>(0, LaneY(2), ExploType::Posion, 2, 7, c.lifetime);
    engine::Handle<engine::GameObject> handle = cloud->gameObject();
    Run(0.18);
    EXPECT_EQ(Health(foe), 200);
    Run(0.07);
    EXPECT_EQ(Health(foe), 193);
    // Runs more than a second past the cloud's end, long enough for another tick to show if the
    // poison outlived the cloud.
    Run(c.lifetime + 1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Health(foe), 200 - 7 * c.ticks);
    engine::Destroy(foe);
    Run(0.05);
  }
}

TEST_F(ShotsAndEffects, PoisonStopsWithThePoisonedMonster) {
  engine::GameObject* foe = Target("Foe", 0, 0, 0);
  // The cloud lasts 5 s, so it is still there when the monster goes at 0.5 s, and its later ticks
  // fall due with the victim already destroyed.
  Area<BulletAutoDestroy>(0, 0, ExploType::Posion, 0, 7, 5);
  Run(0.5);
  engine::Destroy(foe);
  Run(3);  // nothing left to tick on, nothing breaks
  EXPECT_EQ(Count("Foe"), 0);
}

TEST_F(ShotsAndEffects, MonsterHurtingAreaChoosesItsVictimsByType) {
  struct Case {
    ExploType type;
    std::vector<int32_t> expected;  // health of the monsters of rows 0, 1, 2
  };
  // The burst has row 1. Single and MutilRow spare the other rows, MutilAll ignores rows and
  // Normal hurts nobody. With one monster per row, Single and MutilRow give the same result here.
  for (const Case& c :
       {Case{ExploType::Single, {200, 190, 200}}, Case{ExploType::MutilRow, {200, 190, 200}},
        Case{ExploType::MutilAll, {190, 190, 190}}, Case{ExploType::Normal, {200, 200, 200}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Three monsters of three rows drawn over one spot.
    std::vector<engine::GameObject*> foes{Target("R0", 0, 0, 0), Target("R1", 0, 0, 1),
                                          Target("R2", 0, 0, 2)};
    auto* burst = Area<BulletAutoDestroy>(0, 0, c.type, 1, 10);
    Run(0.1);
    for (size_t i = 0; i < foes.size(); ++i) EXPECT_EQ(Health(foes[i]), c.expected[i]) << i;
    for (auto* f : foes) engine::Destroy(f);
    // The burst lives 1 s and only 0.1 s has passed, so left alone it would also hit the monsters
    // of the next case.
    engine::Destroy(burst->gameObject());
    Run(0.05);
  }
}

TEST_F(ShotsAndEffects, AreaWithoutDamageHurtsNobody) {
  engine::GameObject* foe = Target("Foe", 0, 0, 0);
  auto* burst = Area<BulletAutoDestroy>(0, 0, ExploType::MutilAll, 0, 10);
  // Row and type would both let this area hit the foe, so the flag alone keeps its health at 200.
  // It is set before the first tick, ahead of any contact.
  burst->hasTakenDame = false;
  Run(0.1);
  EXPECT_EQ(Health(foe), 200);
}

TEST_F(ShotsAndEffects, BurstOverABodyPartAndAShieldDamagesTheMonsterAndTheShield) {
  engine::GameObject* monster = world.CreateObject("Monster");
  monster->localPosition = {5, LaneY(1), 0};  // its own box is far from the burst
  SetRow(monster, 1);
  monster->AddComponent<battle::MonterHealth>();
  engine::GameObject* figure = world.CreateObject("Figure", monster);
  auto part = [&](const char* name) {
    engine::GameObject* p = world.CreateObject(name, figure);
    // A world position is needed because the parts inherit the monster's offset of 5; it brings
    // them back to x 0, under the burst.
    p->SetPosition({0, LaneY(1), 0});
    p->layer = engine::LayerMask::kMonsters;
    SetRow(p, 1);
    Box(p, {0.3f, 0.3f});
    return p;
  };
  part("Torso")->AddComponent<battle::Body>();
  auto* shield = part("Shield")->AddComponent<battle::Seld>();
  Area<BulletAutoDestroy>(0, LaneY(1), ExploType::Single, 1, 25);
  Run(0.1);
  // The monster loses 25 once, through the torso. If the shield passed its hit on as well, 150
  // would be left. Single does not mean one victim: both parts of the row are hit.
  EXPECT_EQ(Health(monster), 175);
  EXPECT_EQ(shield->value, 175);
}

TEST_F(ShotsAndEffects, AreaEffectsRemoveThemselvesAfterTheirTimeUnlessNotAuto) {
  auto* timed = Area<BulletAutoDestroy>(0, 0, ExploType::Normal, 0, 0, 0.5f);
  auto* kept = Area<MonterAttack>(3, 0, ExploType::Normal, 0, 0, 0.5f);
  kept->auto_ = false;
  engine::Handle<engine::GameObject> a = timed->gameObject();
  engine::Handle<engine::GameObject> b = kept->gameObject();
  // The 0.5 s lifetime is bracketed: still there at 0.45 s, gone at 0.55 s. The other effect has
  // the same time but outlasts it by two seconds, because auto_ is off.
  Run(0.45);
  EXPECT_TRUE(a);
  Run(0.1);
  EXPECT_FALSE(a);
  Run(2);
  EXPECT_TRUE(b);
}

TEST_F(ShotsAndEffects, RowNotificationSortsEveryPictureOfTheEffect) {
  engine::GameObject* burst = engine::Instantiate(engine::TemplateRef{"MonBurst"});
  ASSERT_NE(burst, nullptr);
  auto* sprite = burst->GetComponentInChildren<engine::SpriteRenderer>();
  auto* sparks = burst->GetComponentInChildren<engine::ParticleSystem>();
  // Messages are matched by name at run time, so renaming a receiving method would not show up
  // when compiling. They act at once; no tick is needed before the checks.
  burst->SendMessage("SetRowOder", 2);
  burst->SendMessage("SetDamage", 44);
  EXPECT_EQ(burst->GetComponent<BulletAutoDestroy>()->row, 2);
  EXPECT_EQ(burst->GetComponent<BulletAutoDestroy>()->damage, 44);
  EXPECT_EQ(sprite->sortingOrder, 28);
  EXPECT_EQ(sparks->sortingOrder, 28);
  burst->SendMessage("SetRowOder", 5);  // outside the lanes: stored, orders kept
  EXPECT_EQ(burst->GetComponent<BulletAutoDestroy>()->row, 5);
  EXPECT_EQ(sprite->sortingOrder, 28);
}

TEST_F(ShotsAndEffects, PlantHurtingAreaChoosesItsVictimsByType) {
  struct Case {
    ExploType type;
    std::vector<int32_t> expected;  // plants of rows 0 and 1
  };
  // The area has row 1, so Single spares the plant of row 0, while MutilAll takes 10 from both.
  // Posion and Normal leave both at 1000 during the short run.
  for (const Case& c :
       {Case{ExploType::Single, {1000, 990}}, Case{ExploType::MutilAll, {990, 990}},
        Case{ExploType::Posion, {1000, 1000}}, Case{ExploType::Normal, {1000, 1000}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    std::vector<engine::GameObject*> plants{Plant("P0", 0, 0, 0), Plant("P1", 0, 0, 1)};
    auto* bite = Area<MonterAttack>(0, 0, c.type, 1, 10);
    Run(0.1);
    for (size_t i = 0; i < plants.size(); ++i) EXPECT_EQ(PlantHealth(plants[i]), c.expected[i]);
    for (auto* p : plants) engine::Destroy(p);
    engine::Destroy(bite->gameObject());
    Run(0.05);
  }
}

TEST_F(ShotsAndEffects, MonsterProjectileBurstsOnlyOnAPlantOfItsRowAndTag) {
  struct Case {
    const char* what;
    int32_t plantRow;
    const char* tag;
    bool bursts;
  };
  for (const Case c : {Case{"same row", 2, "Plants", true}, Case{"other row", 1, "Plants", false},
                       Case{"other tag", 2, "Untagged", false}}) {
    SCOPED_TRACE(c.what);
    engine::GameObject* plant = Plant("Target", 0, LaneY(2), c.plantRow, 1000, c.tag);
    engine::GameObject* o = world.CreateObject("Ball");
    o->localPosition = {0.5f, LaneY(2), 0};
    // This component only carries the ball's row here. With damage and self-removal switched off,
    // the plant can be hurt only by the burst, and the ball can vanish only by bursting.
    auto* own = o->AddComponent<MonterAttack>();
    own->hasTakenDame = false;
    own->auto_ = false;
    own->SetRow(2);
    auto* ball = o->AddComponent<battle::Bullet>();
    ball->ExploEffect = {"MonPlantHit"};
    ball->damage = 35;
    Box(o, {0.4f, 0.4f}, true);
    engine::Handle<engine::GameObject> handle = o;
    // The ball at 0.5 overlaps the plant at 0 from the start, so no flight is needed. The time
    // covers both the contact and the burst's own hit, 1000 - 35 = 965.
    Run(0.1);
    EXPECT_EQ(!handle, c.bursts);
    auto bursts = Named("MonPlantHit");
    ASSERT_EQ(bursts.size(), c.bursts ? 1u : 0u);
    if (c.bursts) {
      EXPECT_EQ(bursts[0]->GetComponent<MonterAttack>()->row, 2);
      EXPECT_EQ(bursts[0]->GetComponent<MonterAttack>()->damage, 35);
      EXPECT_EQ(PlantHealth(plant), 965);
    }
    engine::Destroy(plant);
    if (handle) engine::Destroy(handle.Get());  // a ball that burst is gone already
    for (auto* b : bursts) engine::Destroy(b);
    Run(0.05);
  }
}

}  // namespace
