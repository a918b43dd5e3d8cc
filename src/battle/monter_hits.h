#pragma once
// Row and layer rules shared by the shots, area effects, monsters and bosses: who counts as
// a monster or a plant, which lane an object is in, what a sight line sees, and how an
// effect is sorted into its lane.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class SkeletonAnimation;
}

namespace battle {

// Physics layer and tag names of the battle.
inline constexpr std::string_view kMonstersLayer = "Monsters";
inline constexpr std::string_view kPlantsLayer = "Plants";
inline constexpr std::string_view kPlantsTag = "Plants";

// Whether the object sits on the named physics layer.
bool OnLayer(const engine::GameObject* object, std::string_view layerName);
// The object's own BaseOder row; empty when it carries none.
std::optional<int32_t> RowOf(const engine::GameObject* object);
// The object's own BaseOder row equals `row` (an object without BaseOder matches nothing).
bool InRow(const engine::GameObject* object, int32_t row);
// The parent of the parent: a body part's monster. Null when the chain is shorter.
engine::GameObject* Grandparent(const engine::GameObject* object);
// Sight test of monsters and bosses: a collider of layer "Plants" on the segment whose object
// is tagged "Plants" and is in `row`.
bool SeesPlantInRow(engine::Vec2 from, engine::Vec2 to, int32_t row);
// Area-effect sorting: every particle renderer and every sprite renderer of the subtree get
// `order`.
void SortSubtree(engine::GameObject* node, int32_t order);
// Where a shot or a monster creates something: the marker's world position, or the owner's
// own position when the marker is missing (logged once per owner type).
engine::Vec3 PointOf(const engine::Handle<engine::GameObject>& marker,
                     const engine::GameObject* owner, std::string_view what);
// The SkeletonAnimation of a figure object; null (logged) when it has none.
engine::SkeletonAnimation* FigureOf(const engine::Handle<engine::GameObject>& figure,
                                    const engine::GameObject* owner);
// The length of an animation of a figure; 0 when the figure or the name is missing.
float AnimationLength(engine::SkeletonAnimation* figure, const std::string& animation);
// Plays an animation on track 0; nothing without a figure.
void PlayAnimation(engine::SkeletonAnimation* figure, const std::string& animation, bool loop);

}  // namespace battle
