/*
 * Drives the UI root from one current stage, held in a shared handle that other stages check
 * before acting. Update sizes the root and stores the scale factor, which the coordinate
 * conversions then rely on. Pointer callbacks convert to root units and go through TouchBegin,
 * TouchMove and TouchEnd, which share a single TouchState, so one press is followed at a time.
 * CollectDraw hands the root's children to a UiPainter.
 */
#include "ui/ui_stage.h"

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/keyboard.h"
#include "engine/reflect.h"
#include "engine/render_screen.h"
#include "engine/time.h"
#include "engine/world.h"
#include "ui/gbutton.h"
#include "ui/glist.h"
#include "ui/gmisc.h"
#include "ui/groot.h"
#include "ui/scroll_pane.h"
#include "ui/ui_config.h"
#include "ui/ui_content_scaler.h"
#include "ui/ui_painter.h"
#include "ui/ui_panel.h"

namespace ui {
namespace {

engine::Handle<UIStage>& CurrentStage() {
  static engine::Handle<UIStage> h;
  return h;
}

// The press being followed: what was touched and what is being dragged.
struct TouchState {
  // Weak, so following a press does not keep a removed object alive; users lock it and give up on
  // null.
  std::weak_ptr<GObject> pressed;
  std::weak_ptr<GObject> dragTarget;  // a scroll pane's owner or a slider
  engine::Vec2 last;
  bool dragging = false;
};
TouchState& Touch() {
  static TouchState t;
  return t;
}

// Calls the chosen listener on the object and then on each ancestor. The chain is collected first
// and holds shared pointers, because a listener may dispose or reparent objects during the walk.
void Bubble(GObject* from, EventListener GObject::*which, engine::Vec2 p) {
  std::vector<std::shared_ptr<GObject>> chain;
  for (GObject* o = from; o; o = o->parent()) chain.push_back(o->shared_from_this());
  EventContext c;
  c.initiator = from;
  c.position = p;
  for (auto& o : chain) {
    if (o->isDisposed()) continue;
    (o.get()->*which).Call(c);
    // Checked after the call, so the object that stops the event has still handled it.
    if (c.propagationStopped) break;
  }
}

// The nearest match wins, starting with the object itself: a slider inside a scrolling list takes
// the drag, not the list.
GObject* DragTargetOf(GObject* o) {
  for (; o; o = o->parent()) {
    if (dynamic_cast<GSlider*>(o)) return o;
    if (auto* c = dynamic_cast<GComponent*>(o); c && c->scrollPane()) return o;
  }
  return nullptr;
}

}  // namespace

UIStage* UIStage::instance() {
  return CurrentStage().Get();
}

UIStage* UIStage::Ensure() {
  if (UIStage* s = CurrentStage().Get()) return s;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* host = world->CreateObject("UIStage");
  engine::DontDestroyOnLoad(host);
  // The Canvas and the scaler go on before the stage, because UIStage::Awake runs Update, which
  // looks for both.
  auto* canvas = host->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kCanvasSortingOrder;
  if (!UIContentScaler::instance()) host->AddComponent<UIContentScaler>();
  return host->AddComponent<UIStage>();
}

int32_t UIStage::childCount() const {
  return GRoot::HasInstance() ? GRoot::inst()->numChildren() : 0;
}

void UIStage::Awake() {
  if (!CurrentStage().Get()) CurrentStage() = this;
  raycastTarget = true;
  // Both listeners capture this and so must be removed in OnDestroy. They answer false while
  // another stage is current, leaving the event unclaimed here.
  keyListener_ = engine::Keyboard::AddListener([this](const engine::KeyEvent& e) {
    return CurrentStage().Get() == this && GRoot::HasInstance() && GRoot::inst()->HandleKey(e);
  });
  wheelListener_ = engine::Input::AddWheelListener([this](engine::Vec2 screen, engine::Vec2 delta) {
    return CurrentStage().Get() == this && GRoot::HasInstance() &&
           Wheel(*GRoot::inst(), ScreenToRoot(screen), delta);
  });
  // Sizes the root at once instead of leaving it unsized until the next frame.
  Update();
}

void UIStage::OnDestroy() {
  // Only the current stage clears the handle; a stand-by one going away must not unseat it. Once
  // cleared, the next stage to run Update takes over.
  if (CurrentStage().Get() == this) CurrentStage().Reset();
  engine::Keyboard::RemoveListener(keyListener_);
  engine::Input::RemoveWheelListener(wheelListener_);
}

bool UIStage::Wheel(GRoot& root, engine::Vec2 p, engine::Vec2 steps) {
  for (GObject* o = root.HitTest(p); o; o = o->parent())
    if (auto* c = dynamic_cast<GComponent*>(o); c && c->scrollPane()) {
      ScrollPane* sp = c->scrollPane();
      const float step = UIConfig::defaultScrollStep * 2;
      // One wheel step moves two scroll steps. With defaultScrollStep 25, a step of y 1 takes posY
      // from 200 to 150, towards the top.
      sp->SetPos({sp->posX() - steps.x * step, sp->posY() - steps.y * step});
      if (auto* list = dynamic_cast<GList*>(c)) list->UpdateLayout();
      // Claimed by the nearest pane whatever position it ends at, so outer panes are not tried.
      return true;
    }
  return false;
}

void UIStage::Update() {
  // One stage drives and draws the root; another (a scene's own next to the persistent one)
  // stands by until the first goes.
  if (!CurrentStage().Get()) CurrentStage() = this;
  if (CurrentStage().Get() != this) return;
  GRoot* root = GRoot::inst();
  // Used when there is no content scaler.
  engine::Vec2 design{1280, 720};
  if (UIContentScaler* s = UIContentScaler::instance())
    design = {static_cast<float>(s->designResolutionX), static_cast<float>(s->designResolutionY)};
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->designResolution = design;
  const float k = engine::CanvasScaleFactor(design);
  root->contentScaleFactor = k;
  // The root covers the whole screen in its own units: 1920 by 1080 at a factor of 1.5 makes it
  // 1280 by 720.
  root->SetContentSize({engine::Screen::width() / k, engine::Screen::height() / k});
  root->Update(engine::Time::unscaledDeltaTime());
}

// Root units start at the top-left with y down, canvas units at the centre with y up. For a 1280
// by 720 root, (0, 0) maps to (-640, 360) and (1280, 720) to (640, -360).
engine::Affine2 UIStage::RootToCanvas() const {
  const GRoot* root = GRoot::inst();
  return {1, 0, 0, -1, -root->width() / 2, root->height() / 2};
}

// Goes through centred canvas units. On a 1920 by 1080 screen at factor 1.5, the top-left (0,
// 1080) becomes canvas (-640, 360) and then root (0, 0).
engine::Vec2 UIStage::ScreenToRoot(engine::Vec2 screen) const {
  const GRoot* root = GRoot::inst();
  const float k = root->contentScaleFactor;
  const engine::Vec2 canvas{(screen.x - engine::Screen::width() / 2) / k,
                            (screen.y - engine::Screen::height() / 2) / k};
  return {canvas.x + root->width() / 2, root->height() / 2 - canvas.y};
}

// Undoes ScreenToRoot step by step; a change to one needs the same change in the other.
engine::Vec2 UIStage::RootToScreen(engine::Vec2 p) const {
  const GRoot* root = GRoot::inst();
  const float k = root->contentScaleFactor;
  const engine::Vec2 canvas{p.x - root->width() / 2, root->height() / 2 - p.y};
  return {canvas.x * k + engine::Screen::width() / 2, canvas.y * k + engine::Screen::height() / 2};
}

void UIStage::CollectDraw(engine::DrawList& list) {
  if (!GRoot::HasInstance() || CurrentStage().Get() != this) return;
  UiPainter painter(&list, RootToCanvas());
  GRoot* root = GRoot::inst();
  // Starts at the children, so the root's own matrix, alpha and Draw take no part.
  for (GObject* child : root->DrawOrder()) painter.DrawTree(*child);
}

bool UIStage::RaycastHit(engine::Vec2 screen) const {
  if (!GRoot::HasInstance() || CurrentStage().Get() != this) return false;
  // A drag under way keeps claiming the pointer even where no kit object lies beneath it.
  if (Touch().dragging && !Touch().pressed.expired()) return true;
  return GRoot::inst()->HitTest(ScreenToRoot(screen)) != nullptr;
}

void UIStage::TouchBegin(GRoot& root, engine::Vec2 p) {
  GObject* hit = root.HitTest(p);
  // Runs even when nothing was hit, so popups hear about presses on empty space too.
  root.CheckPopups(hit);
  // Drops whatever an earlier press left behind if it never reached TouchEnd.
  Touch() = {};
  Touch().last = p;
  if (!hit) {
    root.SetFocus(nullptr);
    return;
  }
  Touch().pressed = hit->weak_from_this();
  // The focus goes to the nearest focusable object (a text input), else is dropped.
  GObject* f = hit;
  while (f && !f->focusable) f = f->parent();
  // Null when the climb found nothing focusable, which clears the focus.
  root.SetFocus(f);
  Bubble(hit, &GObject::onTouchBegin, p);
}

void UIStage::TouchMove(GRoot& root, engine::Vec2 p) {
  auto pressed = Touch().pressed.lock();
  if (!pressed) return;
  const engine::Vec2 delta{p.x - Touch().last.x, p.y - Touch().last.y};
  Touch().last = p;
  if (!Touch().dragging) {
    // The first move of any length counts as a drag and rules out a click in TouchEnd. The target
    // is chosen once here and kept, so the drag goes on after the pointer leaves it.
    Touch().dragging = true;
    if (GObject* t = DragTargetOf(pressed.get())) Touch().dragTarget = t->weak_from_this();
  }
  auto target = Touch().dragTarget.lock();
  if (!target || target->isDisposed()) return;
  // A slider follows the pointer's absolute position in its own space; a scroll pane moves by the
  // distance since the last call.
  if (auto* slider = dynamic_cast<GSlider*>(target.get())) {
    slider->DragGripTo(slider->RootToLocal(p).x);
  } else if (auto* c = dynamic_cast<GComponent*>(target.get()); c && c->scrollPane()) {
    c->scrollPane()->isDragging = true;
    c->scrollPane()->DragBy(delta);
    if (auto* list = dynamic_cast<GList*>(c)) list->UpdateLayout();
  }
  (void)root;
  Bubble(pressed.get(), &GObject::onTouchMove, p);
}

void UIStage::TouchEnd(GRoot& root, engine::Vec2 p) {
  auto pressed = Touch().pressed.lock();
  // Read before the state is reset below. The reset comes before the listeners run, so they do not
  // see a finished press as still active.
  const bool dragged = Touch().dragging;
  if (auto t = Touch().dragTarget.lock())
    if (auto* c = dynamic_cast<GComponent*>(t.get()); c && c->scrollPane())
      c->scrollPane()->isDragging = false;
  Touch() = {};
  if (!pressed || pressed->isDisposed()) return;
  Bubble(pressed.get(), &GObject::onTouchEnd, p);
  // Tested again because an onTouchEnd listener may have disposed the object.
  if (dragged || pressed->isDisposed()) return;
  // A click: released over the pressed object (or inside it).
  GObject* hit = root.HitTest(p);
  bool over = false;
  // Climbs from the released object, so letting go over a descendant of the pressed one still
  // counts as a click.
  for (GObject* o = hit; o; o = o->parent())
    if (o == pressed.get()) over = true;
  if (!over) return;
  Bubble(pressed.get(), &GObject::onClick, p);
  // Lists hear clicks on their items.
  for (GObject* o = pressed.get(); o && o->parent(); o = o->parent())
    if (auto* list = dynamic_cast<GList*>(o->parent())) {
      // Here o is the list's direct child holding the pressed object, which may lie deeper inside
      // the row. Only the nearest list is told.
      list->DispatchItemClick(o);
      break;
    }
}

void UIStage::OnPointerDown(engine::PointerEventData& e) {
  if (GRoot::HasInstance()) TouchBegin(*GRoot::inst(), ScreenToRoot(e.position));
}

void UIStage::OnPointerUp(engine::PointerEventData& e) {
  if (GRoot::HasInstance()) TouchEnd(*GRoot::inst(), ScreenToRoot(e.position));
}

// Empty because TouchEnd decides on clicks itself; acting here as well would fire onClick twice.
void UIStage::OnPointerClick(engine::PointerEventData&) {}
// Same path as OnDrag: TouchMove recognises the first move by the dragging flag.
void UIStage::OnBeginDrag(engine::PointerEventData& e) {
  if (GRoot::HasInstance()) TouchMove(*GRoot::inst(), ScreenToRoot(e.position));
}
void UIStage::OnDrag(engine::PointerEventData& e) {
  if (GRoot::HasInstance()) TouchMove(*GRoot::inst(), ScreenToRoot(e.position));
}
// Nothing to finish here, as TouchEnd clears the drag state on pointer up.
void UIStage::OnEndDrag(engine::PointerEventData&) {}

void RegisterUiComponents() {
  engine::TypeRegistry::Register<UIStage>();
  engine::TypeRegistry::Register<UIContentScaler>();
  engine::TypeRegistry::Register<UIPanel>();
}

}  // namespace ui
