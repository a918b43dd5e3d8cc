/*
 * Turns raw pointer positions into callbacks on components. One process-wide state, reached
 * through S(), holds the last position, the press and the event data handed to callbacks. Down,
 * move and up record the new point with Fill, send their own callbacks through Send and use
 * UpdateHover to keep enter and exit in step. Pick chooses the target, asking the UI picker before
 * world colliders. The object pressed at down becomes the dragged object once the threshold is
 * passed, and up clears both.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/physics_system.h"
#include "engine/world.h"

namespace engine {
namespace {
struct InputState {
  std::function<Vec2(Vec2)> screenToWorld;
  std::function<Vec2(Vec2)> worldToScreen;
  std::function<GameObject*(World&, Vec2, const GameObject*)> uiPicker;
  bool pressed = false;
  bool present = false;  // a pointer event has told where the pointer is
  Vec2 position;
  PointerEventData data;
  std::vector<std::pair<int32_t, Input::WheelListener>> wheel;
  int32_t nextWheel = 1;
};
InputState& S() {
  static InputState s;
  return s;
}

bool Wants(const GameObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->WantsPointer()) return true;
  return false;
}

// The nearest object from o upwards with a component that takes pointer events.
GameObject* Receiver(GameObject* o) {
  for (; o; o = o->parent())
    if (Wants(*o)) return o;
  return nullptr;
}

bool IsWithin(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Handles are gathered before any call, because a callback may add, remove or destroy components;
// one that is gone or disabled by its turn is skipped. Every enabled component hears the event,
// not just those for which WantsPointer is true.
template <class F>
void Send(GameObject* target, F f) {
  if (!target) return;
  std::vector<Handle<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& h : comps)
    if (Component* c = h.Get(); c && c->isActiveAndEnabled()) f(*c);
}

void Fill(PointerEventData& d, Vec2 screen) {
  // Must come before S().position is overwritten: going from (10, 10) to (13, 14) gives a delta of
  // (3, 4).
  d.delta = screen - S().position;
  d.position = screen;
  d.worldPosition = Input::ScreenToWorld(screen);
  S().position = screen;
  S().present = true;
}

void UpdateHover(World& world, Vec2 screen) {
  PointerEventData& d = S().data;
  // During a drag the dragged object is ignored, so hover shows what lies beneath it.
  GameObject* now = Input::Pick(world, screen, d.dragging ? d.pointerDrag.Get() : nullptr);
  GameObject* before = d.pointerEnter.Get();
  if (now == before) return;
  d.pointerEnter = now;
  Send(before, [&](Component& c) { c.OnPointerExit(d); });
  Send(now, [&](Component& c) { c.OnPointerEnter(d); });
}
}  // namespace

void Input::SetScreenToWorld(std::function<Vec2(Vec2)> f) { S().screenToWorld = std::move(f); }
void Input::SetWorldToScreen(std::function<Vec2(Vec2)> f) { S().worldToScreen = std::move(f); }
void Input::SetUiPicker(std::function<GameObject*(World&, Vec2, const GameObject*)> f) {
  S().uiPicker = std::move(f);
}
Vec2 Input::ScreenToWorld(Vec2 screen) { return S().screenToWorld ? S().screenToWorld(screen) : screen; }
Vec2 Input::WorldToScreen(Vec2 world) { return S().worldToScreen ? S().worldToScreen(world) : world; }

GameObject* Input::Pick(World& world, Vec2 screen, const GameObject* ignore) {
  if (S().uiPicker)
    if (GameObject* ui = S().uiPicker(world, screen, ignore))
      if (GameObject* r = Receiver(ui)) return r;
  // World colliders under the point: the nearest to the camera (smallest z) wins, then the
  // most recently created, which is drawn on top among equals.
  std::vector<Collider2D*> hits = world.physics().OverlapPointAll(ScreenToWorld(screen));
  GameObject* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : hits) {
    GameObject* r = Receiver(c->gameObject());
    // The collider's own object is tested, so colliders on children of the ignored object are
    // passed over too.
    if (!r || (ignore && IsWithin(c->gameObject(), ignore))) continue;
    const float z = c->gameObject()->position().z;
    // z 1 beats z 5; at equal z, instance id 12 beats 9.
    if (!best || z < bestZ || (z == bestZ && r->GetInstanceID() > best->GetInstanceID())) {
      best = r;
      bestZ = z;
    }
  }
  return best;
}

void Input::PointerDown(World& world, Vec2 screen) {
  // A second press without a release first ends the earlier one at the last known point, so its
  // object still gets OnPointerUp.
  if (S().pressed) PointerUp(world, S().position);
  PointerEventData& d = S().data;
  Fill(d, screen);
  // A touch can land far from the last point; that jump does not count as movement.
  d.delta = {};
  d.pressPosition = screen;
  d.dragging = false;
  d.pointerDrag.Reset();
  S().pressed = true;
  UpdateHover(world, screen);
  GameObject* target = Pick(world, screen);
  d.pointerPress = target;
  Send(target, [&](Component& c) { c.OnPointerDown(d); });
}

void Input::PointerMove(World& world, Vec2 screen) {
  PointerEventData& d = S().data;
  Fill(d, screen);
  // Distance is measured from the press point, not from the last event: after a press at (100,
  // 100), (103, 104) is 5 away and stays a press, while (106, 100) begins the drag. OnDrag then
  // follows in the same call.
  if (S().pressed && !d.dragging && d.pointerPress &&
      (screen - d.pressPosition).Length() >= kDragThreshold) {
    d.dragging = true;
    d.pointerDrag = d.pointerPress;
    Send(d.pointerDrag.Get(), [&](Component& c) { c.OnBeginDrag(d); });
  }
  if (d.dragging) Send(d.pointerDrag.Get(), [&](Component& c) { c.OnDrag(d); });
  UpdateHover(world, screen);
}

void Input::PointerUp(World& world, Vec2 screen) {
  if (!S().pressed) return;
  PointerEventData& d = S().data;
  Fill(d, screen);
  S().pressed = false;
  GameObject* press = d.pointerPress.Get();
  Send(press, [&](Component& c) { c.OnPointerUp(d); });
  if (d.dragging) {
    GameObject* drag = d.pointerDrag.Get();
    GameObject* under = Pick(world, screen, drag);
    Send(under, [&](Component& c) { c.OnDrop(d); });
    // The handle is read again because OnDrop may have destroyed the dragged object.
    Send(d.pointerDrag.Get(), [&](Component& c) { c.OnEndDrag(d); });
  } else if (press && Pick(world, screen) == press) {
    Send(press, [&](Component& c) { c.OnPointerClick(d); });
  }
  // Cleared before the hover test, so the object just released is no longer ignored by it.
  d.dragging = false;
  d.pointerPress.Reset();
  d.pointerDrag.Reset();
  UpdateHover(world, screen);
}

void Input::RetestHover(World& world) {
  if (!S().present) return;
  PointerEventData& d = S().data;
  // What lies under the point moves in the world: the world point is read again too.
  d.delta = {};
  d.worldPosition = ScreenToWorld(S().position);
  UpdateHover(world, S().position);
}

int32_t Input::AddWheelListener(WheelListener listener) {
  const int32_t id = S().nextWheel++;
  S().wheel.emplace_back(id, std::move(listener));
  return id;
}

void Input::RemoveWheelListener(int32_t id) {
  std::erase_if(S().wheel, [id](const auto& e) { return e.first == id; });
}

void Input::Wheel(Vec2 screen, Vec2 delta) {
  const auto listeners = S().wheel;  // a listener may remove itself
  for (const auto& [id, l] : listeners)
    if (l(screen, delta)) return;
}

bool Input::IsPressed() { return S().pressed; }
Vec2 Input::PointerPosition() { return S().position; }

// The mapping functions, UI picker, wheel listeners and id counter survive, so ids already given
// out still work with RemoveWheelListener and are not handed out again. No exit or up callbacks
// are sent.
void Input::Reset() {
  auto keepS2W = S().screenToWorld;
  auto keepW2S = S().worldToScreen;
  auto keepUi = S().uiPicker;
  auto keepWheel = std::move(S().wheel);
  const int32_t nextWheel = S().nextWheel;
  S() = InputState{};
  S().wheel = std::move(keepWheel);
  S().nextWheel = nextWheel;
  S().screenToWorld = keepS2W;
  S().worldToScreen = keepW2S;
  S().uiPicker = keepUi;
}

}  // namespace engine
