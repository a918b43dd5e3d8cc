#pragma once
// Finds the UI element a pointer is over: the topmost raycast-target graphic whose rectangle
// holds the point, searching canvases from the one drawn last (highest sortingOrder) down
// and, inside a canvas, from the last drawn element back. This is the UI half of pointer
// picking; the input layer resolves the object that takes the press from it.
#include "engine/math.h"

namespace engine {

class GameObject;
class World;

// `screen` is in design pixels. `ignore` and everything below it are skipped (the object
// being dragged must not hide what it is dropped on). nullptr when no element is hit.
// The targets are kept between picks and found again only where the scene changed shape.
GameObject* RaycastUi(World& world, Vec2 screen, const GameObject* ignore = nullptr);
// The same pick by a walk of the whole scene, keeping nothing (what RaycastUi must answer).
GameObject* RaycastUiByWalk(World& world, Vec2 screen, const GameObject* ignore = nullptr);

}  // namespace engine
