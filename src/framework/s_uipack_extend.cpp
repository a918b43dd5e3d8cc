/*
 * Helpers for placing UI objects by their centre or edges, switching controller pages, creating
 * children from package URLs and limiting how often a button fires. The placement functions share
 * one model: P gives the anchor as a fraction of the box, W and H its scaled size, and x and y the
 * anchor's position in the parent. Getters go from the position to an edge or centre, and the
 * GetTo functions and setters solve the same equation for the position. Rotation plays no part in
 * it.
 */
#include "framework/s_uipack_extend.h"

#include "engine/log.h"
#include "engine/time.h"
#include "ui/controller.h"
#include "ui/ui_package.h"

namespace Master {
namespace {
// The anchor pivot, or (0, 0) when the pivot is not an anchor.
engine::Vec2 P(const ui::GObject* n) {
  // A pivot that is not an anchor does not shift the box, so x and y then mean its top-left
  // corner.
  return n->pivotAsAnchor() ? engine::Vec2{n->pivotX(), n->pivotY()} : engine::Vec2{0, 0};
}
float W(const ui::GObject* n) {
  return n->width() * n->scaleX();
}
float H(const ui::GObject* n) {
  return n->height() * n->scaleY();
}
}  // namespace

float SUipackExtend::GetCenterX(const ui::GObject* n) {
  // With x 100 and scaled width 200, a top-left anchor gives 100 + 0.5 * 200 = 200, and an anchor
  // at the right edge gives 100 - 0.5 * 200 = 0.
  return n->x() + (0.5f - P(n).x) * W(n);
}
float SUipackExtend::GetCenterY(const ui::GObject* n) {
  return n->y() + (0.5f - P(n).y) * H(n);
}
engine::Vec2 SUipackExtend::GetLocalCenterXY(const ui::GObject* t) {
  return {GetCenterX(t), GetCenterY(t)};
}
void SUipackExtend::SetLocalCenterXY(ui::GObject* t, engine::Vec2 c) {
  t->SetXY(GetToCenterX(t, c.x), GetToCenterY(t, c.y));
}
// Inverse of GetCenterX: the x to assign so that the centre lands on tx. The current x of n is not
// read.
float SUipackExtend::GetToCenterX(const ui::GObject* n, float tx) {
  return tx - (0.5f - P(n).x) * W(n);
}
float SUipackExtend::GetToCenterY(const ui::GObject* n, float ty) {
  return ty - (0.5f - P(n).y) * H(n);
}
float SUipackExtend::GetLeftX(const ui::GObject* n) {
  return n->x() - P(n).x * W(n);
}
float SUipackExtend::GetTopY(const ui::GObject* n) {
  return n->y() - P(n).y * H(n);
}
float SUipackExtend::GetRightX(const ui::GObject* n) {
  return n->x() + (1 - P(n).x) * W(n);
}
float SUipackExtend::GetBottomY(const ui::GObject* n) {
  return n->y() + (1 - P(n).y) * H(n);
}
// The x that puts the right edge on tx: for tx 300, scaled width 100 and a left anchor it is 200.
float SUipackExtend::GetToRightX(const ui::GObject* n, float tx) {
  return tx - (1 - P(n).x) * W(n);
}
float SUipackExtend::GetToBottomY(const ui::GObject* n, float ty) {
  return ty - (1 - P(n).y) * H(n);
}
// Runs the other way from GetToRightX: tx is taken as the anchor position, and the result is where
// the right edge would be.
float SUipackExtend::GetFromRightX(const ui::GObject* n, float tx) {
  return tx + (1 - P(n).x) * W(n);
}
float SUipackExtend::GetFromBottomY(const ui::GObject* n, float ty) {
  return ty + (1 - P(n).y) * H(n);
}

// Moves the node by the difference between the two centres. Each centre is in its own parent's
// coordinates, so the two objects need a common coordinate space.
void SUipackExtend::SetToCenter(ui::GObject* node, const ui::GObject* target) {
  const engine::Vec2 a = GetLocalCenterXY(node), b = GetLocalCenterXY(target);
  node->SetXY(node->x() + b.x - a.x, node->y() + b.y - a.y);
}
void SUipackExtend::SetToCenter(ui::GObject* n, float tx, float ty) {
  n->SetXY(GetToCenterX(n, tx), GetToCenterY(n, ty));
}
void SUipackExtend::SetToCenterBottom(ui::GObject* n, float tx, float ty) {
  n->SetXY(GetToCenterX(n, tx), GetToBottomY(n, ty));
}
void SUipackExtend::SetToCenterTop(ui::GObject* n, float tx, float ty) {
  // The vertical part is GetTopY solved for y: the anchor sits P.y * H below the top edge.
  n->SetXY(GetToCenterX(n, tx), ty + P(n).y * H(n));
}
void SUipackExtend::SetToLeftBottom(ui::GObject* n, float tx, float ty) {
  n->SetXY(tx + P(n).x * W(n), GetToBottomY(n, ty));
}
void SUipackExtend::SetToLeftTop(ui::GObject* n, float tx, float ty) {
  n->SetXY(tx + P(n).x * W(n), ty + P(n).y * H(n));
}
void SUipackExtend::SetToLeft(ui::GObject* n, float tx) {
  n->SetX(tx + P(n).x * W(n));
}
void SUipackExtend::SetToRight(ui::GObject* n, float tx) {
  n->SetX(GetToRightX(n, tx));
}

ui::GComponent* SUipackExtend::ApplyControllerPage(ui::GComponent* t, const std::string& c,
                                                   const std::string& page) {
  // A null component or an unknown controller name is ignored, and t is returned either way so
  // calls can be chained.
  if (t)
    if (ui::Controller* ctl = t->GetController(c)) ctl->SetSelectedPage(page);
  return t;
}

bool SUipackExtend::IsControllerPage(const ui::GComponent* t, const std::string& c,
                                     const std::string& page) {
  if (!t) return false;
  ui::Controller* ctl = t->GetController(c);
  return ctl && ctl->selectedPage() == page;
}

// Returns null, with nothing added, when the target is null, the URL has no package item or the
// object cannot be created.
ui::GObject* SUipackExtend::AddChildWithURL(ui::GComponent* target, const std::string& url,
                                            ui::UIObjectFactory::Creator userClass) {
  if (!target) return nullptr;
  auto item = ui::UIPackage::GetItemByURL(url);
  if (!item) return nullptr;
  ui::GObjectPtr obj = ui::UIObjectFactory::NewObject(item, std::move(userClass));
  return obj ? target->AddChild(obj) : nullptr;
}

// px and py are fractions of the box: 0.5 and 0.5 on a 200 by 100 object start from (100, 50). The
// size is unscaled, unlike in W and H, because the point is in the object's own local space.
engine::Vec2 SUipackExtend::ConvertToTargetXY(const ui::GObject* self, const ui::GObject* target,
                                              float px, float py) {
  // Local coordinates of a box start at its top-left corner in this kit whatever the pivot,
  // so the anchor needs no correction here.
  return self->TransformPoint({px * self->width(), py * self->height()}, target);
}

ui::GObject* SUipackExtend::AddButtonClick(ui::GObject* btn, std::function<void()> callback,
                                           float clickInterval) {
  if (!btn) {
    engine::Debug::LogError("SUipackExtend:AddButtonClick Error");
    return nullptr;
  }
  // Without a positive interval every click goes through and no click time is kept.
  if (clickInterval <= 0) {
    btn->onClick.Add(std::move(callback));
    return btn;
  }
  const ui::GObject* key = btn;
  s_lastClickTimes[key] = 0;
  // The captured pointer serves only as a map key and is not dereferenced, so the handler does not
  // keep the button alive.
  btn->onRemovedFromStage.Add([key] { s_lastClickTimes.erase(key); });
  btn->onClick.Add([key, cb = std::move(callback), clickInterval] {
    // Unscaled time lets the limit keep running while the game's time scale is zero.
    const double now = engine::Time::unscaledTime();
    const double last = s_lastClickTimes.contains(key) ? s_lastClickTimes[key] : 0;
    // A refused click leaves the stored time alone: with an interval of 0.5 and a run at 10.0, a
    // click at 10.3 is dropped and one at 10.5 runs.
    if (now - last < clickInterval) return;
    // Stored before the callback, so a click raised from inside it is already measured against
    // this run.
    s_lastClickTimes[key] = now;
    cb();
  });
  return btn;
}

}  // namespace Master
