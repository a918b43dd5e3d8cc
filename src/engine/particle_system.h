#pragma once
// A small particle emitter for hits, sparks and glows. It simulates in scaled time in its
// Update (so it freezes with the battle) and draws every live particle as a tinted sprite or
// a disc. Randomness comes from the emitter's own generator, seeded from `seed`, so effects
// never disturb the game's replayable random sequence and replay identically themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"
#include "engine/render_renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
  BW_COMPONENT(ParticleSystem, Renderer)
 public:
  // Emission.
  float rate = 10;      // particles per second while emitting
  int32_t burst = 0;    // particles emitted at once when a cycle starts
  float duration = 1;   // seconds of one emission cycle
  bool looping = true;  // start a new cycle when one ends; otherwise stop emitting
  bool playOnAwake = true;
  int32_t maxParticles = 200;
  // Each particle.
  float lifetime = 1;      // seconds
  float startSpeed = 2;    // world units per second
  float startSize = 0.2f;  // world units (a disc's diameter, a sprite's longer side)
  float endSize = 0.2f;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  Vec2 gravity{0, 0};       // world units per second squared
  float direction = 90;     // degrees, counter-clockwise from +x
  float spread = 360;       // degrees of the emission cone around `direction`
  float shapeRadius = 0;    // particles start this far from the centre at most
  bool worldSpace = false;  // particles stay where they were emitted when the object moves
  std::string sprite;       // drawn per particle; empty draws discs
  int32_t seed = 1;

  template <class B>
  static void Describe(B& b) {
    Renderer::Describe(b);
    b.Field("rate", &ParticleSystem::rate);
    b.Field("burst", &ParticleSystem::burst);
    b.Field("duration", &ParticleSystem::duration);
    b.Field("looping", &ParticleSystem::looping);
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
    b.Field("maxParticles", &ParticleSystem::maxParticles);
    b.Field("lifetime", &ParticleSystem::lifetime);
    b.Field("startSpeed", &ParticleSystem::startSpeed);
    b.Field("startSize", &ParticleSystem::startSize);
    b.Field("endSize", &ParticleSystem::endSize);
    b.Field("startColor", &ParticleSystem::startColor);
    b.Field("endColor", &ParticleSystem::endColor);
    b.Field("gravity", &ParticleSystem::gravity);
    b.Field("direction", &ParticleSystem::direction);
    b.Field("spread", &ParticleSystem::spread);
    b.Field("shapeRadius", &ParticleSystem::shapeRadius);
    b.Field("worldSpace", &ParticleSystem::worldSpace);
    b.Field("sprite", &ParticleSystem::sprite);
    b.Field("seed", &ParticleSystem::seed);
    b.Property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); });
    b.Property("particleCount", [](const ParticleSystem& p) { return p.particleCount(); });
    b.Method("Play", &ParticleSystem::Play);
    b.Method("Stop", &ParticleSystem::Stop);
    b.Method("Clear", &ParticleSystem::Clear);
  }

  struct Particle {
    Vec2 position;  // world units (worldSpace) or the object's local units
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  // Starts a new emission cycle (with its burst); restarts one that is running.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle at once.
  void Clear();
  bool isPlaying() const { return playing_; }
  int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by `dt` seconds (Update does this with the scaled frame time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void CollectDraw(DrawList& list) override;

 private:
  void Emit(int32_t count);
  RandomGenerator random_;
  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed to the rate
  bool playing_ = false;
};

}  // namespace engine
