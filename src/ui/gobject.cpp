/*
 * Holds the state shared by all UI objects: geometry, visibility, relations, gears and lifetime. A
 * size change runs the subclass hook, then adjusts the objects related to this one, then calls
 * listeners. Gears react to controllers of the parent, moving or hiding the object by page.
 * Coordinates go through root space, composed by climbing parents or, for hosted content,
 * hostObject. Objects must be owned by a shared_ptr, since relations and disposal ask for pointers
 * to themselves.
 */
#include "ui/gobject.h"

#include <algorithm>
#include <cmath>

#include "ui/controller.h"
#include "ui/gcomponent.h"
#include "ui/gmisc.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"
#include "ui/ui_reader.h"

namespace ui {
namespace {
uint32_t g_nextId = 1;
}

GObject::GObject() : id_(g_nextId++) {}
GObject::~GObject() = default;

std::string GObject::resourceURL() const {
  return packageItem ? packageItem->url() : std::string();
}

// The climb starts at the object itself, so a root returns itself. Hosted content has no parent
// and continues through hostObject.
GRoot* GObject::root() const {
  const GObject* o = this;
  while (o) {
    if (auto* r = dynamic_cast<const GRoot*>(o)) return const_cast<GRoot*>(r);
    o = o->parent_ ? static_cast<const GObject*>(o->parent_) : o->hostObject;
  }
  return nullptr;
}

bool GObject::onStage() const {
  return root() != nullptr;
}

void GObject::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(this);
}

void GObject::SetXY(float x, float y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  HandlePositionChanged();
  if (!onPositionChanged.isEmpty()) onPositionChanged.Call();
}

// Negative sizes become zero. The new size is stored before anything is notified, so hooks,
// dependents and listeners all read the final box.
void GObject::SetSize(float w, float h, bool ignorePivot) {
  w = std::max(0.0f, w);
  h = std::max(0.0f, h);
  if (w == width_ && h == height_) return;
  const float dw = w - width_, dh = h - height_;
  // A pivot that is not an anchor keeps the pivot point in place as the box grows.
  if (!ignorePivot && !pivotAsAnchor_ && (pivotX_ != 0 || pivotY_ != 0)) {
    // Growing from 100 to 140 with pivot 0.5 moves x by -20, so the pivot point stays put. The
    // fields are written directly, so no position change is reported.
    x_ -= pivotX_ * dw;
    y_ -= pivotY_ * dh;
  }
  width_ = w;
  height_ = h;
  HandleSizeChanged();
  NotifyDependents(dw, dh);
  if (!onSizeChanged.isEmpty()) onSizeChanged.Call();
}

void GObject::SetScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

// Example: x 10, width 100 and pivot 0.5 become x 60 as an anchor, and the left edge is still at
// 10.
void GObject::SetPivot(float px, float py, bool asAnchor) {
  if (pivotAsAnchor_ != asAnchor) {
    // Keep the object where it is on screen when the meaning of (x, y) changes.
    const float ox = px * width_, oy = py * height_;
    if (asAnchor) {
      x_ += ox;
      y_ += oy;
    } else {
      // x_ still contains the old pivot's offset, so the old pivot is subtracted, not the new one.
      x_ -= pivotX_ * width_;
      y_ -= pivotY_ * height_;
    }
  }
  pivotX_ = px;
  pivotY_ = py;
  pivotAsAnchor_ = asAnchor;
}

// Centres in the parent, or in the root when there is no parent; with neither, nothing happens.
// The result is rounded to whole units.
void GObject::Center(bool restraint) {
  float pw, ph;
  if (parent_) {
    pw = parent_->width();
    ph = parent_->height();
  } else if (GRoot::HasInstance()) {
    pw = GRoot::inst()->width();
    ph = GRoot::inst()->height();
  } else {
    return;
  }
  float nx = (pw - width_) / 2, ny = (ph - height_) / 2;
  if (restraint) {
    // Matters for objects larger than the area: 140 in 100 would start at -20 and is held at 0.
    nx = std::max(0.0f, std::min(nx, pw - width_));
    ny = std::max(0.0f, std::min(ny, ph - height_));
  }
  // An anchored position names the pivot point, so the corner found above is shifted to it.
  if (pivotAsAnchor_) {
    nx += pivotX_ * width_;
    ny += pivotY_ * height_;
  }
  SetXY(std::round(nx), std::round(ny));
}

void GObject::MakeFullScreen() {
  if (GRoot::HasInstance()) SetSize(GRoot::inst()->width(), GRoot::inst()->height());
}

void GObject::SetAlpha(float a) {
  alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void GObject::SetVisible(bool v) {
  visible_ = v;
}

// Groups may themselves be grouped, so the check climbs the group chain. The parent's visibility
// is not considered.
bool GObject::internalVisible() const {
  if (!visible_ || gearHidden_) return false;
  if (group && !group->internalVisible()) return false;
  return true;
}

void GObject::SetSortingOrder(int32_t order) {
  sortingOrder_ = std::max(0, order);
}

bool GObject::focused() const {
  GRoot* r = root();
  return r && r->focus() == this;
}

void GObject::RequestFocus() {
  if (GRoot* r = root()) r->SetFocus(this);
}

// ---- relations ----

void GObject::AddRelation(GObject* target, RelationType type) {
  // The link is kept on both sides with weak pointers: the rule in relations_ here, and a back
  // reference in the target's dependents_. Neither object keeps the other alive, and repeating the
  // same relation adds nothing.
  if (!target || target == this) return;
  for (auto& r : relations_)
    if (r.type == type && r.target.lock().get() == target) return;
  relations_.push_back({target->weak_from_this(), type});
  auto& deps = target->dependents_;
  std::erase_if(deps, [](const std::weak_ptr<GObject>& w) { return w.expired(); });
  bool known = false;
  for (auto& d : deps)
    if (d.lock().get() == this) known = true;
  // One back reference serves several relations, as NotifyDependents goes through all of them; a
  // second would apply each change twice.
  if (!known) deps.push_back(weak_from_this());
}

// Also drops relations whose target has died. The target's back reference stays, but
// NotifyDependents then finds no matching relation and changes nothing.
void GObject::RemoveRelation(GObject* target, RelationType type) {
  std::erase_if(relations_, [&](const Relation& r) {
    auto t = r.target.lock();
    return !t || (t.get() == target && r.type == type);
  });
}

void GObject::RemoveRelations(GObject* target) {
  std::erase_if(relations_, [&](const Relation& r) {
    auto t = r.target.lock();
    return !t || t.get() == target;
  });
}

void GObject::NotifyDependents(float dw, float dh) {
  if (dependents_.empty()) return;
  // Works on copies, here and for the relations below, because applying a relation can run
  // listeners that add or remove entries during the loop.
  const auto deps = dependents_;
  for (auto& w : deps) {
    auto d = w.lock();
    if (!d || d->disposed_) continue;
    for (const Relation& r : std::vector<Relation>(d->relations_))
      if (r.target.lock().get() == this) d->ApplyRelation(r.type, dw, dh);
  }
}

// Relations apply the change in the target's size, not its position, so authored gaps are kept. If
// the target widens from 200 to 260, Right_Right moves x by 60 and Center_Center by 30. Left and
// top edges do not depend on size, so those relations do nothing. Resizing ignores the pivot so
// that x and y stay as they are.
void GObject::ApplyRelation(RelationType type, float dw, float dh) {
  switch (type) {
    case RelationType::Size:
      SetSize(width_ + dw, height_ + dh, true);
      break;
    case RelationType::Width:
      SetSize(width_ + dw, height_, true);
      break;
    case RelationType::Height:
      SetSize(width_, height_ + dh, true);
      break;
    case RelationType::Left_Left:
    case RelationType::Top_Top:
      break;
    case RelationType::Right_Right:
      SetXY(x_ + dw, y_);
      break;
    case RelationType::Bottom_Bottom:
      SetXY(x_, y_ + dh);
      break;
    case RelationType::Center_Center:
      SetXY(x_ + dw / 2, y_);
      break;
    case RelationType::Middle_Middle:
      SetXY(x_, y_ + dh / 2);
      break;
  }
}

// ---- gears ----

void GObject::SetGearDisplay(const std::string& controller, std::vector<std::string> pages) {
  // Each controller has a single gear, shared by display and position pages, so only the display
  // part is replaced. It takes effect at once if the parent has the controller, otherwise when
  // HandleControllerChanged next runs.
  for (auto& g : gears_)
    if (g.controller == controller) {
      g.displayPages = std::move(pages);
      if (parent_)
        if (Controller* c = parent_->GetController(controller)) HandleControllerChanged(*c);
      return;
    }
  gears_.push_back({controller, std::move(pages), {}});
  if (parent_)
    if (Controller* c = parent_->GetController(controller)) HandleControllerChanged(*c);
}

void GObject::SetGearXY(const std::string& controller,
                        std::vector<std::pair<std::string, engine::Vec2>> pages) {
  // Unlike display pages, positions are only stored here and applied at the next controller
  // change.
  for (auto& g : gears_)
    if (g.controller == controller) {
      g.xyPages = std::move(pages);
      return;
    }
  gears_.push_back({controller, {}, std::move(pages)});
}

// All gears are evaluated, not just the changed controller's, because gearHidden_ is one flag for
// all of them. The object shows only if every display gear whose controller is found lists the
// selected page; an empty page list hides nothing.
void GObject::HandleControllerChanged(Controller& c) {
  bool hidden = false;
  for (const Gear& g : gears_) {
    Controller* gc =
        g.controller == c.name() ? &c : (parent_ ? parent_->GetController(g.controller) : nullptr);
    if (!gc) continue;
    if (!g.displayPages.empty() && std::find(g.displayPages.begin(), g.displayPages.end(),
                                             gc->selectedPage()) == g.displayPages.end())
      hidden = true;
    // Positions follow only the controller that changed, so another gear's page does not move the
    // object back.
    if (gc == &c)
      for (auto& [page, p] : g.xyPages)
        if (page == c.selectedPage()) SetXY(p.x, p.y);
  }
  gearHidden_ = hidden;
}

// ---- coordinates ----

engine::Affine2 GObject::LocalMatrix() const {
  // The box is shifted so its pivot is at the origin, scaled and rotated there, then moved to the
  // pivot's place in the parent. Without scale or rotation this reduces to a shift: an anchor at
  // 60 with pivot offset 50 puts the corner at 10.
  const float px = pivotX_ * width_, py = pivotY_ * height_;
  const engine::Vec2 at = pivotAsAnchor_ ? engine::Vec2{x_, y_} : engine::Vec2{x_ + px, y_ + py};
  // Kit space is y-down, so the engine's counter-clockwise rotation reads clockwise here.
  if (scaleX_ == 1 && scaleY_ == 1 && rotation_ == 0)
    return engine::Affine2::Translate({at.x - px, at.y - py});
  return engine::Affine2::TRS(at, rotation_, {scaleX_, scaleY_}) *
         engine::Affine2::Translate({-px, -py});
}

engine::Affine2 GObject::RootMatrix() const {
  if (parent_) {
    // The parent's content offset applies to its children only; hosted content below gets none.
    const engine::Vec2 off = parent_->contentOffset();
    return parent_->RootMatrix() * engine::Affine2::Translate(off) * LocalMatrix();
  }
  if (hostObject) return hostObject->RootMatrix() * LocalMatrix();
  // Root space is the root's own local space, so its position and scale are left out. A detached
  // object falls through and measures from its topmost ancestor.
  if (dynamic_cast<const GRoot*>(this)) return {};
  return LocalMatrix();
}

engine::Vec2 GObject::LocalToRoot(engine::Vec2 p) const {
  return RootMatrix().Apply(p);
}
engine::Vec2 GObject::RootToLocal(engine::Vec2 p) const {
  return RootMatrix().Inverse().Apply(p);
}

// Goes by way of root space; a null target leaves the point there.
engine::Vec2 GObject::TransformPoint(engine::Vec2 p, const GObject* target) const {
  const engine::Vec2 r = LocalToRoot(p);
  return target ? target->RootToLocal(r) : r;
}

GComponent* GObject::asCom() {
  return dynamic_cast<GComponent*>(this);
}

// ---- life ----

void GObject::Dispose() {
  if (disposed_) return;
  // Set before any callback, so a Dispose from a listener returns at once and NotifyDependents
  // skips this object.
  disposed_ = true;
  auto keep = shared_from_this();  // callbacks below may drop the last other owner
  // Listeners run before detaching, so they can still reach the parent and root.
  onDisposed.Call();
  GTween::Kill(this);
  if (GRoot::HasInstance() && GRoot::inst()->focus() == this) GRoot::inst()->SetFocus(nullptr);
  if (parent_) parent_->RemoveChild(this);
  relations_.clear();
  dependents_.clear();
}

bool GObject::HitTestLocal(engine::Vec2 p) const {
  // The right and bottom edges are excluded, so a point on the border of two touching boxes hits
  // only one.
  return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_;
}

void GObject::OnStageChanged(bool nowOnStage) {
  if (nowOnStage) {
    if (!onAddedToStage.isEmpty()) onAddedToStage.Call();
  } else {
    if (!onRemovedFromStage.isEmpty()) onRemovedFromStage.Call();
  }
}

// Keys that are absent leave the current state alone, except that a pivot without an anchor key is
// not an anchor. Position and pivot are written directly, without notifications.
void GObject::Setup(const nlohmann::json& j, const std::string& where) {
  Reader r(j, where);
  name = r.String("name", name);
  if (j.contains("name")) gameObjectName = name;
  if (j.contains("xy")) {
    const engine::Vec2 p = r.Vec("xy");
    x_ = p.x;
    y_ = p.y;
  }
  if (j.contains("size")) {
    const engine::Vec2 s = r.Vec("size");
    // Ignoring the pivot keeps the authored position from shifting. initSize_ keeps the authored
    // size apart from later resizes.
    SetSize(s.x, s.y, true);
    initSize_ = s;
  }
  if (j.contains("scale")) {
    const engine::Vec2 s = r.Vec("scale");
    SetScale(s.x, s.y);
  }
  if (j.contains("pivot")) {
    const engine::Vec2 pv = r.Vec("pivot");
    pivotX_ = pv.x;
    pivotY_ = pv.y;
    pivotAsAnchor_ = r.Bool("anchor", false);
  }
  rotation_ = r.Float("rotation", rotation_);
  alpha_ = r.Float("alpha", alpha_);
  visible_ = r.Bool("visible", visible_);
  touchable_ = r.Bool("touchable", touchable_);
  grayed_ = r.Bool("grayed", grayed_);
  tabStop = r.Bool("tabStop", tabStop);
  sortingOrder_ = r.Int("sortingOrder", sortingOrder_);
  if (j.contains("gearDisplay")) {
    const auto& g = j["gearDisplay"];
    Reader gr(g, where + ".gearDisplay");
    SetGearDisplay(gr.String("controller", ""), gr.StringList("pages"));
  }
  if (j.contains("gearXY")) {
    const auto& g = j["gearXY"];
    Reader gr(g, where + ".gearXY");
    std::vector<std::pair<std::string, engine::Vec2>> pages;
    if (g.contains("pages") && g["pages"].is_object())
      for (auto& [k, v] : g["pages"].items()) pages.emplace_back(k, Reader(v, where).AsVec());
    SetGearXY(gr.String("controller", ""), std::move(pages));
  }
}

}  // namespace ui
