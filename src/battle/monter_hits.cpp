/*
 * Helpers shared by monsters and their attacks: layer and row tests, the sight line, draw order,
 * and access to markers and skeletal figures. Rows come from an object's BaseOder, and objects
 * without one match no row. Missing references are tolerated: they are logged once, and the caller
 * gets a fallback position or a null figure that the animation helpers accept.
 */
#include "battle/monter_hits.h"

#include <set>

#include "battle/base_oder.h"
#include "engine/collider.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/physics_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace battle {

bool OnLayer(const engine::GameObject* object, std::string_view layerName) {
  if (!object) return false;
  const int32_t layer = engine::LayerMask::NameToLayer(layerName);
  // An unknown layer name gives a negative number here and matches nothing.
  return layer >= 0 && object->layer == layer;
}

// An empty result keeps an object without BaseOder apart from one in row 0.
std::optional<int32_t> RowOf(const engine::GameObject* object) {
  if (!object) return std::nullopt;
  if (auto* oder = object->GetComponent<BaseOder>()) return oder->row;
  return std::nullopt;
}

bool InRow(const engine::GameObject* object, int32_t row) {
  const auto own = RowOf(object);
  return own && *own == row;
}

engine::GameObject* Grandparent(const engine::GameObject* object) {
  if (!object || !object->parent()) return nullptr;
  return object->parent()->parent();
}

// Whether a plant of the given row touches the line. The mask narrows the cast to the plants
// layer; the callback then also asks for the tag and the row, so a plant of a neighbouring lane
// crossing the line does not count.
bool SeesPlantInRow(engine::Vec2 from, engine::Vec2 to, int32_t row) {
  engine::World* world = engine::World::Current();
  if (!world) return false;
  const int32_t plants = engine::LayerMask::NameToLayer(kPlantsLayer);
  if (plants < 0) return false;
  return world->physics().LinecastAny(from, to, engine::LayerMask::LayerBit(plants),
                                      [row](const engine::Collider2D& hit) {
                                        const engine::GameObject* object = hit.gameObject();
                                        return object->tag == kPlantsTag && InRow(object, row);
                                      });
}

// Gives the same order to the particle systems and sprites found under the node, replacing any
// differences between them.
void SortSubtree(engine::GameObject* node, int32_t order) {
  if (!node) return;
  for (auto* particles : node->GetComponentsInChildren<engine::ParticleSystem>(true))
    particles->sortingOrder = order;
  for (auto* sprite : node->GetComponentsInChildren<engine::SpriteRenderer>(true))
    sprite->sortingOrder = order;
}

namespace {
// One error per kind of missing authored reference, so a broken template does not flood the
// log every frame.
void LogOnce(const std::string& text) {
  static std::set<std::string> seen;
  // insert reports true only for a new text. Since the text holds the object's name, objects
  // sharing a name log the same problem once between them.
  if (seen.insert(text).second) engine::Debug::LogError(text);
}
}  // namespace

// Falls back to the owner's position, so an effect still appears when its marker is missing.
engine::Vec3 PointOf(const engine::Handle<engine::GameObject>& marker,
                     const engine::GameObject* owner, std::string_view what) {
  if (engine::GameObject* m = marker.Get()) return m->position();
  LogOnce(std::string(owner ? owner->name : "?") + ": no " + std::string(what) +
          " marker; using the object's own position");
  return owner ? owner->position() : engine::Vec3{};
}

engine::SkeletonAnimation* FigureOf(const engine::Handle<engine::GameObject>& figure,
                                    const engine::GameObject* owner) {
  if (engine::GameObject* f = figure.Get())
    if (auto* skeleton = f->GetComponent<engine::SkeletonAnimation>()) return skeleton;
  LogOnce(std::string(owner ? owner->name : "?") + ": no skeletal figure");
  return nullptr;
}

// Without a figure the length is 0, so waits based on it add no delay.
float AnimationLength(engine::SkeletonAnimation* figure, const std::string& animation) {
  return figure ? figure->GetAnimationLength(animation) : 0.0f;
}

void PlayAnimation(engine::SkeletonAnimation* figure, const std::string& animation, bool loop) {
  if (figure) figure->animationState().SetAnimation(0, animation, loop);
}

}  // namespace battle
