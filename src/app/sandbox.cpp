/*
 * Behaviours for a small physics and input demo, driven by engine callbacks. The spawner's
 * coroutine creates fallers, which move themselves each update and trade speed when their triggers
 * meet; the trigger zone counts only objects that carry a faller, and the spawner uses the same
 * component to count and clear them. The figure cycler and the draggable crate work independently
 * of the fallers.
 */
#include "app/sandbox.h"

#include <cmath>
#include <limits>

#include "engine/collider.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace app {

// Speed changes before position, so each step moves with the new velocity. A step with no elapsed
// time changes nothing, not even the age.
void SandboxFaller::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  age_ += dt;
  engine::GameObject* o = gameObject();
  velocity.y += gravity * dt;
  engine::Vec3 p = o->localPosition;
  p.x += velocity.x * dt;
  p.y += velocity.y * dt;
  // Only a downward speed bounces, so a faller already on its way up is not turned back. With
  // bounce 0.65, landing at -4 leaves at 2.6, and each landing also takes a tenth of the sideways
  // speed.
  if (p.y - radius < floorY && velocity.y < 0) {
    p.y = floorY + radius;
    velocity.y = -velocity.y * bounce;
    velocity.x *= 0.9f;
    ++bounces;
  }
  if (std::fabs(p.x) + radius > wallX) {
    p.x = std::copysign(wallX - radius, p.x);
    velocity.x = -velocity.x * bounce;
  }
  // In the last second the alpha equals the seconds left: with a lifetime of 8, an age of 7.25
  // gives 0.75.
  o->localPosition = p;
  // Fade out at the end of its life so the scene does not fill up.
  if (age_ > lifetime - 1.0f)
    if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->color.a = std::max(0.0f, lifetime - age_);
  if (age_ >= lifetime) engine::Destroy(o);
}

void SandboxFaller::OnTriggerEnter2D(engine::Collider2D& other) {
  auto* peer = other.gameObject()->GetComponent<SandboxFaller>();
  if (!peer) return;
  // Push the two apart along the line between their centres: a cheap elastic bounce.
  const engine::Vec2 d = gameObject()->position().xy() - other.gameObject()->position().xy();
  const float len = d.Length();
  // Centres that coincide give no direction to push in, and dividing by the length would blow up.
  if (len <= 1e-4f) return;
  const engine::Vec2 n = d * (1.0f / len);
  // Speed along the line from the peer to this faller, negative while they approach. Swapping that
  // part acts like equal masses: moving at 2 towards a resting peer on the right gives closing -2,
  // so this one stops and the peer leaves at 2.
  const float closing = (velocity - peer->velocity).x * n.x + (velocity - peer->velocity).y * n.y;
  if (closing >= 0) return;  // already separating; the peer's own callback handles it once
  velocity = velocity - n * closing;
  peer->velocity = peer->velocity + n * closing;
}

void SandboxSpawner::Start() { StartCoroutine(SpawnLoop()); }

engine::Task SandboxSpawner::SpawnLoop() {
  for (;;) {
    // The wait comes before the checks because each continue returns here; without it a paused or
    // full spawner would loop without ever yielding.
    co_await engine::Wait(interval);
    if (!spawning || shapes.empty()) continue;
    // The limit counts every faller in the world, including ones this spawner did not create.
    if (static_cast<int32_t>(gameObject()->world()->FindObjectsOfType<SandboxFaller>().size()) >= maxAlive) continue;
    const auto& pick = shapes[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(shapes.size())))];
    const engine::Vec3 at{engine::Random::Range(-spreadX, spreadX), spawnY, 0};
    if (engine::GameObject* o = engine::Instantiate(pick, at)) {
      if (auto* f = o->GetComponent<SandboxFaller>()) f->velocity = {engine::Random::Range(-1.5f, 1.5f), 0};
      ++spawned;
    }
  }
}

void SandboxSpawner::Clear() {
  for (SandboxFaller* f : gameObject()->world()->FindObjectsOfType<SandboxFaller>()) engine::Destroy(f->gameObject());
}

void SandboxTriggerZone::Start() { Refresh(); }

void SandboxTriggerZone::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject()->GetComponent<SandboxFaller>()) return;
  ++enters;
  ++inside;
  Refresh();
}

void SandboxTriggerZone::OnTriggerExit2D(engine::Collider2D& other) {
  if (!other.gameObject()->GetComponent<SandboxFaller>()) return;
  ++exits;
  // Stays at zero if an exit arrives without a counted enter, for example after the field was set
  // from outside.
  inside = std::max(0, inside - 1);
  Refresh();
}

// Redraws everything from the counters, so it must follow each change to them. The label and bar
// are optional. With goal 50 the bar is full at 50 enters, empty at 51 and then fills again; a
// goal of zero or less shows it full.
void SandboxTriggerZone::Refresh() {
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = inside > 0 ? litColor : idleColor;
  if (engine::GameObject* label = counterLabel.Get())
    if (auto* t = label->GetComponent<engine::Text>()) t->text = "Through the zone: " + std::to_string(enters);
  if (engine::GameObject* bar = progressBar.Get())
    if (auto* img = bar->GetComponent<engine::Image>())
      img->fillAmount = goal > 0 ? std::min(1.0f, static_cast<float>(enters % (goal + 1)) / static_cast<float>(goal)) : 1.0f;
}

void SandboxFigureCycler::Start() {
  if (!animations.empty()) StartCoroutine(Cycle());
}

engine::Task SandboxFigureCycler::Cycle() {
  auto* figure = GetComponent<engine::SkeletonAnimation>();
  if (!figure) {
    engine::Debug::LogWarning("SandboxFigureCycler needs a SkeletonAnimation on " + gameObject()->name);
    co_return;
  }
  for (;;) {
    // The list and the index can be changed from outside (the driver) while it cycles: an
    // empty list waits for animations, and any index wraps into the list.
    if (animations.empty()) {
      playing.clear();
      co_await engine::Wait(0.5f);
      continue;
    }
    const auto count = static_cast<int32_t>(animations.size());
    // Adding the count handles negative indexes: with three animations, -1 becomes 2 and 4 becomes
    // 1.
    current = (current % count + count) % count;
    playing = animations[static_cast<size_t>(current)];
    figure->animationState().SetAnimation(0, playing, true);
    // A 0.4 second animation runs four times, 1.6 seconds in all. The 0.1 floor avoids dividing by
    // zero, and a zero length still waits 1.5 seconds.
    const float length = figure->GetAnimationLength(playing);
    // Loop short animations a few times so each one is seen properly.
    co_await engine::Wait(std::max(1.5f, length * std::ceil(1.5f / std::max(length, 0.1f))));
    // The index may have been changed during the wait, so the largest value restarts at 0 instead
    // of overflowing.
    current = current == std::numeric_limits<int32_t>::max() ? 0 : current + 1;
  }
}

void SandboxDraggable::OnBeginDrag(engine::PointerEventData& e) {
  // Keeps the offset between the crate's centre and the pointer, so the crate does not jump to the
  // pointer when the drag starts.
  grab_ = gameObject()->position().xy() - e.worldPosition;
  onPad = false;
  ++drags;
}

void SandboxDraggable::OnDrag(engine::PointerEventData& e) {
  const engine::Vec2 p = e.worldPosition + grab_;
  gameObject()->SetPosition({p.x, p.y, gameObject()->position().z});
}

void SandboxDraggable::OnEndDrag(engine::PointerEventData&) {
  engine::GameObject* target = pad.Get();
  if (!target) return;
  auto* zone = target->GetComponent<engine::Collider2D>();
  // The crate's centre decides, not its edges, and a pad without a collider never accepts it.
  onPad = zone && zone->OverlapPoint(gameObject()->position().xy());
  if (onPad) {
    const engine::Vec3 at = target->position();
    gameObject()->SetPosition({at.x, at.y + 0.35f, gameObject()->position().z});
  }
  if (auto* r = target->GetComponent<engine::SpriteRenderer>())
    r->color = onPad ? engine::Color{0.35f, 0.9f, 0.45f, 1} : engine::Color{0.8f, 0.8f, 0.8f, 1};
}

void RegisterSandboxComponents() {
  engine::TypeRegistry::Register<SandboxFaller>();
  engine::TypeRegistry::Register<SandboxSpawner>();
  engine::TypeRegistry::Register<SandboxTriggerZone>();
  engine::TypeRegistry::Register<SandboxFigureCycler>();
  engine::TypeRegistry::Register<SandboxDraggable>();
}

}  // namespace app
