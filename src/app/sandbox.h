#pragma once
// The Sandbox scene's own behaviours: a small showcase of the engine. Shapes fall, bounce on
// the ground and off each other, and light up a trigger zone; a figure cycles its
// animations; a crate can be dragged onto a pad. The play command opens it while the game
// has no scenes of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/instantiate.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace app {

// Falls under gravity, bounces on the floor height and off other fallers it touches.
class SandboxFaller : public engine::Component {
  BW_COMPONENT(SandboxFaller, ::engine::Component)
 public:
  engine::Vec2 velocity;
  float gravity = -9.8f;
  float radius = 0.3f;
  float floorY = -2.3f;
  float wallX = 5.0f;
  float bounce = 0.65f;
  float lifetime = 8.0f;  // seconds before it fades out of the scene
  int32_t bounces = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("velocity", &SandboxFaller::velocity);
    b.Field("gravity", &SandboxFaller::gravity);
    b.Field("radius", &SandboxFaller::radius);
    b.Field("floorY", &SandboxFaller::floorY);
    b.Field("wallX", &SandboxFaller::wallX);
    b.Field("bounce", &SandboxFaller::bounce);
    b.Field("lifetime", &SandboxFaller::lifetime);
    b.Field("bounces", &SandboxFaller::bounces);
  }

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  float age_ = 0;
};

// Drops a faller from the sky at random places, at a steady pace.
class SandboxSpawner : public engine::Component {
  BW_COMPONENT(SandboxSpawner, ::engine::Component)
 public:
  std::vector<engine::TemplateRef> shapes;
  float interval = 0.6f;
  float spawnY = 3.6f;
  float spreadX = 4.0f;
  bool spawning = true;
  int32_t spawned = 0;
  int32_t maxAlive = 24;

  template <class B>
  static void Describe(B& b) {
    b.Field("shapes", &SandboxSpawner::shapes);
    b.Field("interval", &SandboxSpawner::interval);
    b.Field("spawnY", &SandboxSpawner::spawnY);
    b.Field("spreadX", &SandboxSpawner::spreadX);
    b.Field("spawning", &SandboxSpawner::spawning);
    b.Field("spawned", &SandboxSpawner::spawned);
    b.Field("maxAlive", &SandboxSpawner::maxAlive);
    b.Method("SetSpawning", &SandboxSpawner::SetSpawning);
    b.Method("Clear", &SandboxSpawner::Clear);
  }

  void SetSpawning(bool on) { spawning = on; }
  // Removes every faller in the scene.
  void Clear();
  void Start() override;

 private:
  engine::Task SpawnLoop();
};

// Lights up while shapes pass through it and counts them.
class SandboxTriggerZone : public engine::Component {
  BW_COMPONENT(SandboxTriggerZone, ::engine::Component)
 public:
  int32_t enters = 0;
  int32_t exits = 0;
  int32_t inside = 0;
  engine::Color idleColor{0.30f, 0.55f, 0.85f, 0.35f};
  engine::Color litColor{1.0f, 0.85f, 0.3f, 0.6f};
  engine::Handle<engine::GameObject> counterLabel;
  engine::Handle<engine::GameObject> progressBar;
  int32_t goal = 50;

  template <class B>
  static void Describe(B& b) {
    b.Field("enters", &SandboxTriggerZone::enters);
    b.Field("exits", &SandboxTriggerZone::exits);
    b.Field("inside", &SandboxTriggerZone::inside);
    b.Field("idleColor", &SandboxTriggerZone::idleColor);
    b.Field("litColor", &SandboxTriggerZone::litColor);
    b.Field("counterLabel", &SandboxTriggerZone::counterLabel);
    b.Field("progressBar", &SandboxTriggerZone::progressBar);
    b.Field("goal", &SandboxTriggerZone::goal);
  }

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Refresh();
};

// Plays the figure's animations one after another, each for its own length.
class SandboxFigureCycler : public engine::Component {
  BW_COMPONENT(SandboxFigureCycler, ::engine::Component)
 public:
  std::vector<std::string> animations;
  int32_t current = 0;
  std::string playing;

  template <class B>
  static void Describe(B& b) {
    b.Field("animations", &SandboxFigureCycler::animations);
    b.Field("current", &SandboxFigureCycler::current);
    b.Field("playing", &SandboxFigureCycler::playing);
  }

  void Start() override;

 private:
  engine::Task Cycle();
};

// A crate the pointer can drag; dropped on the pad it snaps there and turns green.
class SandboxDraggable : public engine::Component {
  BW_COMPONENT(SandboxDraggable, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> pad;
  bool onPad = false;
  int32_t drags = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("pad", &SandboxDraggable::pad);
    b.Field("onPad", &SandboxDraggable::onPad);
    b.Field("drags", &SandboxDraggable::drags);
  }

  bool WantsPointer() const override { return true; }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  engine::Vec2 grab_;
};

void RegisterSandboxComponents();

}  // namespace app
