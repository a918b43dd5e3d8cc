#pragma once
// One pointer, from the mouse or a touch. Raw down/move/up events in screen coordinates
// (design pixels, origin bottom-left, y up) become component callbacks: UI elements under
// the pointer are asked first, then world colliders. A press goes to the nearest object
// (itself or an ancestor) with a component that wants pointer events; moving it past the
// drag threshold begins a drag; releasing over something else while dragging drops there.
#include <functional>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class World;

struct PointerEventData {
  Vec2 position;       // screen
  Vec2 worldPosition;  // the same point in world units
  Vec2 delta;          // screen movement since the last event
  Vec2 pressPosition;  // screen point of the press
  Handle<GameObject> pointerPress;  // object that took the press
  Handle<GameObject> pointerDrag;   // object being dragged
  Handle<GameObject> pointerEnter;  // object under the pointer
  bool dragging = false;
};

class Input {
 public:
  // Mapping and UI picking are provided by the render layer (camera, canvases); without
  // them screen and world coincide and only world colliders are picked.
  static void SetScreenToWorld(std::function<Vec2(Vec2)> f);
  static void SetWorldToScreen(std::function<Vec2(Vec2)> f);
  // Topmost UI object under a screen point that blocks the pointer, or nullptr.
  static void SetUiPicker(std::function<GameObject*(World&, Vec2, const GameObject* ignore)> f);
  static Vec2 ScreenToWorld(Vec2 screen);
  static Vec2 WorldToScreen(Vec2 world);

  static void PointerDown(World& world, Vec2 screen);
  static void PointerMove(World& world, Vec2 screen);
  static void PointerUp(World& world, Vec2 screen);

  // Tests again what lies under a pointer that has not moved, so colliders that moved under
  // it (or away, or appeared) hear their enter and exit as if it had. The world calls it
  // once a frame, after physics; nothing happens before the first pointer event.
  static void RetestHover(World& world);

  static bool IsPressed();
  static Vec2 PointerPosition();
  // Screen pixels the pointer must travel before a press becomes a drag.
  static constexpr float kDragThreshold = 6.0f;
  // Forgets the press and hover state (scene switch, tests).
  static void Reset();

  // The mouse wheel (or a two-finger swipe) at a screen point; delta in wheel steps, y up
  // away from the player. Listeners are asked in the order they were added until one takes
  // it (the UI kit scrolls the list under the pointer).
  using WheelListener = std::function<bool(Vec2 screen, Vec2 delta)>;
  static int32_t AddWheelListener(WheelListener listener);
  static void RemoveWheelListener(int32_t id);
  static void Wheel(Vec2 screen, Vec2 delta);

  // What a press at this point would reach: UI first, then world colliders.
  static GameObject* Pick(World& world, Vec2 screen, const GameObject* ignore = nullptr);
};

}  // namespace engine
