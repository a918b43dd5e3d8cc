/*
 * Drives the root's frame update, pointer picking, keyboard focus, popups and modal wait layer. A
 * frame advances the tweens and then ticks the tree, so objects tick with the values already
 * tweened. Picking, ticking and tab collection descend through children and also through loader
 * content, which has no parent link and must be reached from its loader. Focus and popups are weak
 * references that keep nothing alive and have to be locked before use, while the modal layer and
 * the wait spinner are owned here.
 */
#include "ui/groot.h"

#include <algorithm>

#include "ui/ggraph.h"
#include "ui/glist.h"
#include "ui/gloader.h"
#include "ui/gmisc.h"
#include "ui/gtext_input.h"
#include "ui/gtween.h"
#include "ui/scroll_pane.h"
#include "ui/ui_config.h"

namespace ui {
namespace {
std::shared_ptr<GRoot>& Inst() {
  static std::shared_ptr<GRoot> r;
  return r;
}
}  // namespace

GRoot::GRoot() {
  name = "GRoot";
  gameObjectName = "GRoot";
  opaque = false;
  // Starting size, in force until SetContentSize supplies another.
  SetSize(1280, 720);
}

GRoot::~GRoot() = default;

GRoot* GRoot::inst() {
  return instShared().get();
}

std::shared_ptr<GRoot> GRoot::instShared() {
  if (!Inst()) Inst() = std::make_shared<GRoot>();
  return Inst();
}

bool GRoot::HasInstance() {
  return Inst() != nullptr;
}

void GRoot::DestroyInstance() {
  if (!Inst()) return;
  // The holder is emptied before Dispose runs, so HasInstance is already false for handlers fired
  // by it, and a call to inst() there would create a fresh root. The local pointer keeps the old
  // root alive until its disposal ends.
  auto r = std::move(Inst());
  Inst().reset();
  r->Dispose();
}

void GRoot::SetContentSize(engine::Vec2 s) {
  SetSize(s.x, s.y);
}

void GRoot::TickTree(GObject* obj, float dt) {
  if (obj->isDisposed()) return;
  // Tick may drop the last other reference to the object, and it is still used below.
  auto keep = obj->shared_from_this();
  obj->Tick(dt);
  if (auto* loader = dynamic_cast<GLoader*>(obj)) {
    if (GComponent* c = loader->component()) TickTree(c, dt);
    return;
  }
  if (auto* com = dynamic_cast<GComponent*>(obj)) {
    // Walks a copy, since a tick may add or remove children. The parent check then skips a child
    // that an earlier sibling's tick has taken out.
    const auto kids = com->children();
    for (auto& c : kids)
      if (c->parent() == com) TickTree(c.get(), dt);
  }
}

void GRoot::Update(float dt) {
  time_ += dt;
  GTween::Update(dt);
  TickTree(this, dt);
}

GObject* GRoot::HitTestIn(GObject* obj, const engine::Affine2& parentToRoot, engine::Vec2 p) const {
  if (!obj->internalVisible() || !obj->touchable() || obj->isDisposed()) return nullptr;
  // The point stays in root coordinates all the way down; only the matrix grows by one level per
  // call. For an unscaled object at (100, 50), the root point (130, 60) becomes local (30, 10).
  const engine::Affine2 m = parentToRoot * obj->LocalMatrix();
  const engine::Vec2 local = m.Inverse().Apply(p);
  if (auto* loader = dynamic_cast<GLoader*>(obj)) {
    if (GComponent* c = loader->component())
      if (GObject* hit = HitTestIn(c, m, p)) return hit;
    return obj->HitTestLocal(local) ? obj : nullptr;
  }
  if (auto* com = dynamic_cast<GComponent*>(obj)) {
    const bool insideBox =
        local.x >= 0 && local.y >= 0 && local.x < com->width() && local.y < com->height();
    // A clipping component hides whatever lies outside its box, so its children can't be hit
    // there. The right and bottom edges count as outside.
    if (com->clipChildren && !insideBox) return nullptr;
    // The content offset shifts the children only; the component's own box was tested without it.
    const engine::Affine2 inner = m * engine::Affine2::Translate(com->contentOffset());
    // Reverse draw order: what is drawn last lies on top and gets the first chance.
    const std::vector<GObject*> order = com->DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (GObject* hit = HitTestIn(*it, inner, p)) return hit;
    return com->HitTestLocal(local) ? obj : nullptr;
  }
  return obj->HitTestLocal(local) ? obj : nullptr;
}

// Tests the children only, so the root is never the answer; a point that misses them all gives
// nullptr.
GObject* GRoot::HitTest(engine::Vec2 rootPoint) const {
  if (!touchable()) return nullptr;  // the whole UI ignores touches (a request in flight)
  const std::vector<GObject*> order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (GObject* hit = HitTestIn(*it, {}, rootPoint)) return hit;
  return nullptr;
}

// ---- focus ----

GObject* GRoot::focus() const {
  // A disposed or off-stage object reads as no focus, yet focus_ isn't cleared: if the same object
  // returns to the stage, it has the focus again without an onFocusIn.
  auto f = focus_.lock();
  return f && !f->isDisposed() && f->onStage() ? f.get() : nullptr;
}

void GRoot::SetFocus(GObject* obj) {
  GObject* old = focus();
  if (old == obj) return;
  // Stored before either event fires, so handlers that ask for focus() already see the new object.
  focus_ = obj ? obj->weak_from_this() : std::weak_ptr<GObject>();
  if (old) old->onFocusOut.Call();
  if (obj) {
    obj->onFocusIn.Call();
    if (dynamic_cast<GTextInput*>(obj)) {
      const engine::Vec2 p = obj->LocalToRoot({0, obj->height()});
      engine::Keyboard::StartTextInput({p.x, p.y, obj->width(), obj->height()});
    } else {
      engine::Keyboard::StopTextInput();
    }
  } else {
    engine::Keyboard::StopTextInput();
  }
}

namespace {
// Adds a parent before its children, which gives the tab order. A hidden, untouchable or disposed
// object cuts off its whole subtree.
void CollectTabStops(GObject* o, std::vector<GObject*>& out) {
  if (!o->internalVisible() || !o->touchable() || o->isDisposed()) return;
  if (o->tabStop) out.push_back(o);
  if (auto* com = dynamic_cast<GComponent*>(o))
    for (auto& c : com->children()) CollectTabStops(c.get(), out);
  if (auto* l = dynamic_cast<GLoader*>(o))
    if (l->component()) CollectTabStops(l->component(), out);
}
}  // namespace

void GRoot::FocusNext(bool backwards) {
  // Tab order stays inside the topmost window that holds the focus (a dialog), or the root.
  std::vector<GObject*> stops;
  GObject* scope = this;
  if (GObject* f = focus()) {
    GObject* top = f;
    while (top->parent() && top->parent() != this) top = top->parent();
    if (top->parent() == this) scope = top;
  } else if (numChildren() > 0) {
    // With nothing focused, the search runs from the last child down and settles on the first one
    // that contains a tab stop.
    for (int32_t i = numChildren() - 1; i >= 0; --i) {
      std::vector<GObject*> s;
      CollectTabStops(GetChildAt(i), s);
      if (!s.empty()) {
        scope = GetChildAt(i);
        break;
      }
    }
  }
  CollectTabStops(scope, stops);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), focus());
  size_t next;
  if (it == stops.end())
    next = backwards ? stops.size() - 1 : 0;
  else {
    const size_t i = static_cast<size_t>(it - stops.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero: with 3
    // stops, backwards from 0 gives (0 + 3 - 1) % 3 = 2.
    next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
  }
  SetFocus(stops[next]);
}

bool GRoot::HandleKey(const engine::KeyEvent& e) {
  GObject* f = focus();
  if (e.kind == engine::KeyEvent::Kind::KeyDown && e.key == "Tab") {
    FocusNext((e.mods & engine::KeyModShift) != 0);
    return true;
  }
  if (auto* input = dynamic_cast<GTextInput*>(f)) {
    auto keep = input->shared_from_this();
    if (input->HandleKey(e)) return true;
  }
  if (f && e.kind == engine::KeyEvent::Kind::KeyDown) {
    auto keep = f->shared_from_this();
    EventContext c;
    c.initiator = f;
    c.data = e.key;
    f->onKeyDown.Call(c);
    // Reports whether a listener is attached after the call, not whether it made use of the key.
    return !f->onKeyDown.isEmpty();
  }
  return false;
}

// ---- popups ----

void GRoot::ShowPopup(GObjectPtr popup, GObject* target) {
  if (!popup) return;
  GObject* raw = popup.get();
  AddChild(popup);
  if (target) {
    const engine::Vec2 p = target->LocalToRoot({0, target->height()});
    float px = p.x, py = p.y;
    // Flips above the target when there is no room below. In a root 720 high, a target spanning
    // 660 to 700 and a popup 100 high would reach 800, so the popup goes to y = 560.
    if (py + raw->height() > height()) py = target->LocalToRoot({0, 0}).y - raw->height();
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires; a
    // popup wider than the root starts at x = 0.
    px = std::clamp(px, 0.0f, std::max(0.0f, width() - raw->width()));
    raw->SetXY(px, py);
  } else {
    raw->Center(true);
  }
  popups_.push_back(raw->weak_from_this());
}

void GRoot::HidePopup(GObject* popup) {
  // Iterates a copy so that changes to popups_ during a removal can't invalidate the loop.
  auto list = popups_;
  for (auto& w : list) {
    auto p = w.lock();
    if (!p || (popup && p.get() != popup)) continue;
    p->RemoveFromParent();
  }
  std::erase_if(popups_, [&](const std::weak_ptr<GObject>& w) {
    auto p = w.lock();
    return !p || !popup || p.get() == popup;
  });
}

void GRoot::CheckPopups(GObject* touched) {
  if (popups_.empty()) return;
  // A touch on a popup or anything inside it leaves all popups open; a null touch closes them.
  for (GObject* o = touched; o; o = o->parent())
    for (auto& w : popups_)
      if (w.lock().get() == o) return;
  HidePopup(nullptr);
}

GGraph* GRoot::modalLayer() {
  if (!modalLayer_) {
    modalLayer_ = std::make_shared<GGraph>();
    modalLayer_->name = "ModalLayer";
    modalLayer_->DrawRect(width(), height(), 0, {1, 1, 1, 1}, UIConfig::modalLayerColor);
    // The layer is built once and reused, so it has to follow later size changes of the root.
    modalLayer_->AddRelation(this, RelationType::Size);
  }
  return modalLayer_.get();
}

bool GRoot::hasModalWindow() const {
  return modalLayer_ && modalLayer_->parent() == this;
}

void GRoot::ShowModalWait() {
  // Calls aren't counted: a repeated show does nothing, and one CloseModalWait ends the wait.
  if (modalWait_) return;
  auto clip = std::make_shared<GMovieClip>();
  clip->name = "ModalWait";
  clip->frames = {"ui_spinner"};
  clip->spin = 360;
  clip->SetSize(96, 96);
  // With the pivot as anchor, the position set next is the spinner's centre.
  clip->SetPivot(0.5f, 0.5f, true);
  clip->SetXY(width() / 2, height() / 2);
  modalWait_ = clip;
  // The layer goes in before the spinner so that the spinner lies over it.
  AddChild(modalLayer()->shared_from_this());
  AddChild(clip);
}

void GRoot::CloseModalWait() {
  if (!modalWait_) return;
  modalWait_->RemoveFromParent();
  modalWait_.reset();
  if (modalLayer_) modalLayer_->RemoveFromParent();
}

}  // namespace ui
