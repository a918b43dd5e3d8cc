// PhysicsWorld cost in a lane-like layout, with a plain Box2D b2World running the same
// layout and queries as a yardstick.
//
// The layout is built from fields of 100 colliders: five rows of nine plant cells (45 static
// boxes on "Plants"), 35 monsters (trigger boxes on "Monsters") walking left at 0.2..0.8
// units/s and 20 shots (small trigger circles on "Default") flying right at 4 units/s. A
// field is 14 units long; movers wrap around inside their field. N colliders are N / 100
// fields side by side along the same five rows, so the density stays that of a real board
// and the benchmark shows how the cost grows with the number of colliders alone.
//
// Step: every mover is moved (SetPosition / Box2D integrates its velocity), then one step.
// Casts: from a plant to the end of its row in its field, filtered to "Monsters".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/layers.h"
#include "engine/physics_world.h"

namespace {

using engine::LayerMask;
using engine::PhysicsWorld;
using engine::ShapeId;
using engine::Vec2;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kFieldLength = 14.0f;
constexpr int kRows = 5;
constexpr int kColumns = 9;
constexpr int kMonstersPerField = 35;
constexpr int kShotsPerField = 20;
constexpr int kWarmUpSteps = 120;
constexpr Vec2 kPlantHalf{0.4f, 0.4f};
constexpr Vec2 kMonsterHalf{0.3f, 0.45f};
constexpr float kShotRadius = 0.12f;
constexpr float kShotSpeed = 4.0f;

enum class Kind { Plant, Monster, Shot };

struct Collider {
  Kind kind;
  Vec2 position;
  float speed;      // signed, along x
  float fieldLeft;  // movers wrap inside [fieldLeft - 1, fieldLeft + kFieldLength - 1)
};

// Deterministic across standard libraries: no std distributions.
float Uniform(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

std::vector<Collider> BuildLayout(int count) {
  std::mt19937 rng(20240601u);
  std::vector<Collider> out;
  const int fields = count / 100;
  for (int f = 0; f < fields; ++f) {
    const float left = kFieldLength * static_cast<float>(f);
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        out.push_back(
            {Kind::Plant, {left + static_cast<float>(col), static_cast<float>(row)}, 0, left});
      }
    }
    for (int i = 0; i < kMonstersPerField; ++i) {
      const float row = static_cast<float>(i % kRows);
      out.push_back({Kind::Monster,
                     {left + Uniform(rng, 0, kFieldLength - 2), row},
                     -Uniform(rng, 0.2f, 0.8f),
                     left});
    }
    for (int i = 0; i < kShotsPerField; ++i) {
      const float row = static_cast<float>(i % kRows);
      out.push_back(
          {Kind::Shot, {left + Uniform(rng, 0, kFieldLength - 2), row + 0.1f}, kShotSpeed, left});
    }
  }
  return out;
}

// Moves a collider one frame; true when it wrapped round (a teleport).
bool Advance(Collider& c) {
  c.position.x += c.speed * kDt;
  const float lo = c.fieldLeft - 1;
  const float hi = c.fieldLeft + kFieldLength - 1;
  if (c.position.x < lo) {
    c.position.x = hi;
    return true;
  }
  if (c.position.x > hi) {
    c.position.x = lo;
    return true;
  }
  return false;
}

struct Cast {
  Vec2 from;
  Vec2 to;
};

// One sight line per plant: from its right edge to the end of its field.
std::vector<Cast> PlantSightLines(const std::vector<Collider>& layout) {
  std::vector<Cast> casts;
  for (const Collider& c : layout) {
    if (c.kind != Kind::Plant) continue;
    casts.push_back({{c.position.x + kPlantHalf.x, c.position.y},
                     {c.fieldLeft + kFieldLength - 1, c.position.y}});
  }
  return casts;
}

// --- PhysicsWorld ------------------------------------------------------------------------

struct OurScene {
  PhysicsWorld world;
  std::vector<Collider> layout;
  std::vector<ShapeId> ids;

  explicit OurScene(int count) : layout(BuildLayout(count)) {
    uint64_t user = 0;
    for (const Collider& c : layout) {
      switch (c.kind) {
        case Kind::Plant:
          ids.push_back(world.CreateBox(c.position, kPlantHalf, LayerMask::kPlants, false, ++user));
          break;
        case Kind::Monster:
          ids.push_back(
              world.CreateBox(c.position, kMonsterHalf, LayerMask::kMonsters, true, ++user));
          break;
        case Kind::Shot:
          ids.push_back(
              world.CreateCircle(c.position, kShotRadius, LayerMask::kDefault, true, ++user));
          break;
      }
    }
    for (int i = 0; i < kWarmUpSteps; ++i) Frame();
  }

  size_t Frame() {
    for (size_t i = 0; i < layout.size(); ++i) {
      Collider& c = layout[i];
      if (c.kind == Kind::Plant) continue;
      Advance(c);
      world.SetPosition(ids[i], c.position);
    }
    world.Step();
    return world.BeginEvents().size() + world.EndEvents().size();
  }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) events += scene.Frame();
  state.counters["colliders"] = static_cast<double>(scene.layout.size());
  state.counters["pairs"] = static_cast<double>(scene.world.PairCount());
  state.counters["overlaps"] = static_cast<double>(scene.world.OverlapCount());
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

// Every collider's position is set every frame but none has moved: the cost of the calls
// the component layer makes for still colliders, plus an empty step.
void BM_PhysicsWorldStepStill(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (size_t i = 0; i < scene.layout.size(); ++i) {
      scene.world.SetPosition(scene.ids[i], scene.layout[i].position);
    }
    scene.world.Step();
  }
}

void BM_PhysicsWorldSegmentCast(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  const std::vector<Cast> casts = PlantSightLines(scene.layout);
  const uint32_t mask = LayerMask::LayerBit(LayerMask::kMonsters);
  size_t i = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ % casts.size()];
    const auto hit = scene.world.SegmentCast(c.from, c.to, mask);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsWorldSegmentCastAll(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  const std::vector<Cast> casts = PlantSightLines(scene.layout);
  const uint32_t mask = LayerMask::LayerBit(LayerMask::kMonsters);
  size_t i = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ % casts.size()];
    const auto all = scene.world.SegmentCastAll(c.from, c.to, mask);
    hits += all.size();
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["hits/cast"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

// --- Box2D yardstick ---------------------------------------------------------------------
// Plants are static bodies; monsters and shots are dynamic bodies with sensor fixtures and a
// constant velocity (Box2D 2.4 makes sensor contacts only when a body is dynamic). Sleep and
// continuous collision are off: neither has a counterpart here. Begin and end contacts are
// collected like our events (not sorted: Box2D's order is already fixed).

class Collector : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { events.push_back(c); }
  void EndContact(b2Contact* c) override { events.push_back(c); }
  std::vector<b2Contact*> events;
};

uint16 CategoryOf(int32_t layer) {
  return static_cast<uint16>(1u << layer);
}

struct Box2DScene {
  std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, 0));
  Collector collector;
  std::vector<Collider> layout;
  std::vector<b2Body*> bodies;

  explicit Box2DScene(int count) : layout(BuildLayout(count)) {
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(false);
    world->SetContactListener(&collector);
    for (const Collider& c : layout) {
      b2BodyDef bd;
      bd.position.Set(c.position.x, c.position.y);
      bd.fixedRotation = true;
      bd.gravityScale = 0;
      b2FixtureDef fd;
      b2PolygonShape box;
      b2CircleShape circle;
      // Layers map to 16-bit categories; every layer in play here is below 16.
      fd.filter.maskBits = 0xFFFF;
      switch (c.kind) {
        case Kind::Plant:
          bd.type = b2_staticBody;
          box.SetAsBox(kPlantHalf.x, kPlantHalf.y);
          fd.shape = &box;
          fd.filter.categoryBits = CategoryOf(LayerMask::kPlants);
          break;
        case Kind::Monster:
          bd.type = b2_dynamicBody;
          bd.linearVelocity.Set(c.speed, 0);
          box.SetAsBox(kMonsterHalf.x, kMonsterHalf.y);
          fd.shape = &box;
          fd.isSensor = true;
          fd.filter.categoryBits = CategoryOf(LayerMask::kMonsters);
          break;
        case Kind::Shot:
          bd.type = b2_dynamicBody;
          bd.linearVelocity.Set(c.speed, 0);
          circle.m_radius = kShotRadius;
          fd.shape = &circle;
          fd.isSensor = true;
          fd.filter.categoryBits = CategoryOf(LayerMask::kDefault);
          break;
      }
      b2Body* body = world->CreateBody(&bd);
      body->CreateFixture(&fd);
      bodies.push_back(body);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) Frame();
  }

  size_t Frame() {
    collector.events.clear();
    world->Step(kDt, 1, 1);
    for (size_t i = 0; i < layout.size(); ++i) {
      Collider& c = layout[i];
      if (c.kind == Kind::Plant) continue;
      if (Advance(c)) bodies[i]->SetTransform({c.position.x, c.position.y}, 0);
    }
    return collector.events.size();
  }

  size_t Touching() const {
    size_t n = 0;
    for (const b2Contact* c = world->GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
    return n;
  }
};

void BM_Box2DStep(benchmark::State& state) {
  Box2DScene scene(static_cast<int>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) events += scene.Frame();
  state.counters["colliders"] = static_cast<double>(scene.layout.size());
  state.counters["pairs"] = static_cast<double>(scene.world->GetContactCount());
  state.counters["overlaps"] = static_cast<double>(scene.Touching());
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

struct ClosestMonster : b2RayCastCallback {
  bool hit = false;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
    if (f->GetFilterData().categoryBits != CategoryOf(LayerMask::kMonsters)) return -1;
    hit = true;
    return fraction;
  }
};

struct AllMonsters : b2RayCastCallback {
  size_t hits = 0;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
    if (f->GetFilterData().categoryBits != CategoryOf(LayerMask::kMonsters)) return -1;
    ++hits;
    return 1;
  }
};

void BM_Box2DRayCast(benchmark::State& state) {
  Box2DScene scene(static_cast<int>(state.range(0)));
  const std::vector<Cast> casts = PlantSightLines(scene.layout);
  size_t i = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ % casts.size()];
    ClosestMonster cb;
    scene.world->RayCast(&cb, {c.from.x, c.from.y}, {c.to.x, c.to.y});
    hits += cb.hit;
    benchmark::DoNotOptimize(cb.hit);
  }
  state.counters["hit rate"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_Box2DRayCastAll(benchmark::State& state) {
  Box2DScene scene(static_cast<int>(state.range(0)));
  const std::vector<Cast> casts = PlantSightLines(scene.layout);
  size_t i = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ % casts.size()];
    AllMonsters cb;
    scene.world->RayCast(&cb, {c.from.x, c.from.y}, {c.to.x, c.to.y});
    hits += cb.hits;
    benchmark::DoNotOptimize(cb.hits);
  }
  state.counters["hits/cast"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000);
}

BENCHMARK(BM_PhysicsWorldStep)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsWorldStepStill)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsWorldSegmentCast)->Apply(Sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Box2DRayCast)->Apply(Sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PhysicsWorldSegmentCastAll)->Apply(Sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Box2DRayCastAll)->Apply(Sizes)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
