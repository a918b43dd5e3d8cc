/*
 * Checks how a particle system emits, ages, loops, replays and draws. Most tests take a silenced
 * system from Make, set its fields, call Play and step it by hand with Simulate, which keeps frame
 * timing out of the result. The frozen-time test goes through the world's Tick instead, because
 * the game time scale acts there, and the last test starts from the automatic play on creation.
 */
#include "engine/particle_system.h"

#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"

using engine::ParticleSystem;

namespace {
// The time scale is shared by the whole process, so it is reset on both sides of a test and a
// changed scale cannot leak into the next one.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::Time::Reset(); }
  ParticleSystem* Make(const std::string& name, bool playOnAwake = false) {
    auto* o = world.CreateObject(name);
    auto* p = o->AddComponent<ParticleSystem>();
    // Fields are set before play in tests; playOnAwake already ran with the defaults.
    if (!playOnAwake) {
      p->Stop();
      // Stop leaves live particles in place, so Clear is needed as well to start from zero.
      p->Clear();
    }
    return p;
  }
  engine::World world;
};
}  // namespace

TEST_F(ParticleSystemTest, BurstAndRateEmitTheRightCounts) {
  ParticleSystem* p = Make("fx");
  p->burst = 5;
  p->rate = 10;
  p->lifetime = 100;
  p->duration = 10;
  p->Play();
  // The burst comes out during Play itself, before any simulation step.
  EXPECT_EQ(p->particleCount(), 5);
  for (int i = 0; i < 10; ++i) p->Simulate(0.1f);  // one second at 10 per second
  // One particle of leeway, since ten float steps of 0.1 may land just beside a whole second.
  EXPECT_NEAR(p->particleCount(), 15, 1);
  p->Stop();
  p->Simulate(1);
  EXPECT_NEAR(p->particleCount(), 15, 1) << "stopping keeps the live ones";
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndOneShotsEnd) {
  ParticleSystem* p = Make("fx");
  p->burst = 8;
  p->rate = 0;
  p->looping = false;
  p->duration = 0.5f;
  p->lifetime = 1;
  p->Play();
  p->Simulate(0.6f);
  // At 0.6 s emission is over (duration 0.5), but the particles live until 1 s; the next step
  // takes them to 1.1 s.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 8);
  p->Simulate(0.5f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingReburstsEachCycleUpToTheCap) {
  ParticleSystem* p = Make("fx");
  p->burst = 4;
  p->rate = 0;
  p->duration = 1;
  p->lifetime = 100;
  p->maxParticles = 10;
  p->Play();
  p->Simulate(2.5f);  // cycles start at 0, 1 and 2
  // Three bursts of 4 would make 12, so the cap of 10 cuts the last one short. The single long
  // step has to start each cycle it crosses.
  EXPECT_EQ(p->particleCount(), 10);
}

TEST_F(ParticleSystemTest, SameSeedReplaysAndTheGameRandomIsUntouched) {
  engine::Random::Seed(99);
  // A separate generator with the same seed tells what the shared one must still return after both
  // effects have run.
  const uint32_t expectedNext = engine::RandomGenerator(99).NextUInt();
  ParticleSystem* a = Make("a");
  ParticleSystem* b = Make("b");
  for (ParticleSystem* p : {a, b}) {
    p->burst = 20;
    p->spread = 90;
    p->shapeRadius = 0.5f;
    p->gravity = {0, -9.8f};
    p->Play();
    p->Simulate(0.25f);
  }
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i) {
    EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position,
              b->particles()[static_cast<size_t>(i)].position);
    EXPECT_EQ(a->particles()[static_cast<size_t>(i)].velocity,
              b->particles()[static_cast<size_t>(i)].velocity);
  }
  EXPECT_EQ(engine::Random::NextUInt(), expectedNext);
}

TEST_F(ParticleSystemTest, FrozenTimeFreezesTheEffect) {
  ParticleSystem* p = Make("fx");
  p->burst = 3;
  p->rate = 50;
  p->Play();
  const auto before = p->particles();
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60);
  // At normal speed these ten ticks would add about 8 particles (50 per second for 1/6 s).
  EXPECT_EQ(p->particleCount(), 3);
  EXPECT_EQ(p->particles()[0].position, before[0].position);
  engine::Time::SetTimeScale(1);
  world.Tick(0.1f);
  EXPECT_GT(p->particleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAndParticlesAreDrawnAtTheirOrder) {
  auto* o = world.CreateObject("sparks");
  o->localPosition = {3, 4, 0};
  auto* p = o->AddComponent<ParticleSystem>();
  EXPECT_TRUE(p->isPlaying());
  p->sortingOrder = 38;
  p->burst = 2;
  p->startSpeed = 0;
  // Drops anything emitted on creation with the default fields, so only the burst of 2 at speed 0
  // is drawn.
  p->Clear();
  p->Play();
  const engine::DrawList list = engine::BuildDrawList(world);
  ASSERT_EQ(list.worldItems().size(), 1u);
  EXPECT_EQ(list.worldItems()[0].sortingOrder, 38);
  for (const engine::Vertex& v : list.VerticesOf(list.worldItems()[0])) {
    EXPECT_NEAR(v.position.x, 3, 0.11);  // discs 0.2 across at the object
    EXPECT_NEAR(v.position.y, 4, 0.11);
  }
}
