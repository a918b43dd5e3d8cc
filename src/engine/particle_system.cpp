/*
 * Simulates a set of particles and draws them. Emit adds particles, Simulate ages, moves and
 * removes them before emitting more, and CollectDraw turns the living ones into draw items.
 * Positions are stored in world space or relative to the object, as worldSpace says, and Emit and
 * CollectDraw must read that flag the same way.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/render_geometry.h"
#include "engine/sprite.h"
#include "engine/time.h"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// A unit-diameter disc, tessellated once.
const TriangleList& UnitDisc() {
  // Radius 0.5 makes the disc one unit across, so scaling by a particle's size gives its diameter.
  static const TriangleList disc = [] {
    TriangleList out;
    std::vector<Vertex> ring;
    for (Vec2 p : EllipsePoints({0, 0}, {0.5f, 0.5f}, 0, 20)) ring.push_back({p, Color{}});
    AppendFan(out, {{0, 0}, Color{}}, ring);
    return out;
  }();
  return disc;
}
}  // namespace

void ParticleSystem::Awake() {
  // Seeded before Play, whose burst already draws random numbers.
  random_.Seed(static_cast<uint32_t>(seed));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop() {
  // Only emission ends; Simulate keeps moving the living particles until they expire.
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int32_t count) {
  // Requests beyond the limit are dropped, not queued: with maxParticles 100 and 95 alive, a burst
  // of 20 adds 5.
  const int32_t room = std::max(0, maxParticles - particleCount());
  count = std::min(count, room);
  const Vec2 origin = worldSpace && gameObject() ? gameObject()->position().xy() : Vec2{};
  for (int32_t i = 0; i < count; ++i) {
    Particle p;
    // Direction 90 with spread 30 aims between 75 and 105 degrees.
    const float angle = (direction + random_.Range(-spread / 2, spread / 2)) * kDegToRad;
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    p.position = origin + dir * (shapeRadius > 0 ? shapeRadius * random_.Value() : 0);
    p.velocity = dir * startSpeed;
    // Kept above zero because CollectDraw divides the age by it.
    p.lifetime = std::max(lifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move the living first, so particles born this step start at their origin.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  float remaining = dt;
  // The minimum keeps a looping system with zero duration from taking zero-length steps, which
  // would never use up the remaining time.
  const float cycle = std::max(duration, 1e-3f);
  while (remaining > 0 && playing_) {
    // Long steps are split where a cycle ends, so no burst is missed. With duration 1, cycleTime_
    // 0.9 and dt 0.3, it runs 0.1, bursts if looping, then runs 0.2.
    const float step = std::min(remaining, cycle - cycleTime_);
    // The fraction carries over, so the rate holds at short frame times: rate 10 over 0.25 s owes
    // 2.5, emits 2 and keeps 0.5.
    emitDebt_ += std::max(rate, 0.0f) * step;
    const auto whole = static_cast<int32_t>(std::floor(emitDebt_));
    if (whole > 0) {
      Emit(whole);
      emitDebt_ -= static_cast<float>(whole);
    }
    cycleTime_ += step;
    remaining -= step;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0;
        Emit(burst);
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleSystem::CollectDraw(DrawList& list) {
  if (particles_.empty()) return;
  const Sprite* s = sprite.empty() ? nullptr : Sprite::TryLoad(sprite);
  const TriangleList& shape = s ? s->triangles : UnitDisc();
  // A sprite is scaled so its longer side is the particle's size.
  const float unit = s ? 1.0f / std::max(s->size.x, s->size.y) : 1.0f;
  // World-space particles already hold their final position; the others follow the object through
  // its matrix.
  const Affine2 space = worldSpace ? Affine2{} : list.objectMatrix();
  // Sprite particles go as one sprite item each; discs are gathered into one triangle item.
  TriangleList discs;
  if (!s) discs.reserve(shape.size() * particles_.size());
  for (const Particle& p : particles_) {
    const float t = Clamp01(p.age / p.lifetime);
    const float size = Lerp(startSize, endSize, t) * unit;
    const Color c = LerpColor(startColor, endColor, t);
    if (size <= 0 || c.a <= 0) continue;
    const Affine2 m = space * Affine2::Translate(p.position) * Affine2::Scale({size, size});
    if (s) {
      list.AddWorldSprite(sortingOrder, list.objectZ(), *s, m, c);
      continue;
    }
    // Marks where this disc's copy begins, so the transform leaves the discs already placed alone.
    const size_t before = discs.size();
    discs.insert(discs.end(), shape.begin(), shape.end());
    TransformVertices(std::span<Vertex>(discs).subspan(before), m, c);
  }
  if (!discs.empty()) list.AddWorldTriangles(sortingOrder, list.objectZ(), discs);
}

}  // namespace engine
