/*
 * Composes tw actions into finished UI effects and starts them with RunTween, often several at
 * once on one node so that their timelines overlap. A batch of coins goes from FlyMany, which
 * staggers the starts on the parent, through CreateFlyCoin or CreateFlyCoin2 to FlyCoin, which
 * makes the node and sends it off straight or by RunBezierJump. The icon flight ends in
 * RunBezierJump too, after moving the icon to the top layer. Nodes that fly are disposed at the
 * end by RemoveSelf. The number effects run a scale pop beside a count in three parts.
 */
#include "framework/tween_tool.h"

#include <cmath>
#include <numbers>

#include "framework/random_util.h"
#include "ui/gcomponent.h"
#include "ui/gloader.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "ui/gtween.h"

namespace Master {
namespace {

using engine::Ease;

ui::GComponent* TopLayer() {
  ui::GComponent* layer = TweenTool::topLayer ? TweenTool::topLayer() : nullptr;
  return layer ? layer : ui::GRoot::inst();
}

// Half the size is a point in the object's own coordinates, (50, 30) for 100 by 60, and
// TransformPoint carries it into space; the callers pass null for root coordinates.
engine::Vec2 CentreIn(const ui::GObject* obj, const ui::GObject* space) {
  const engine::Vec2 centre{obj->width() / 2, obj->height() / 2};
  return obj->TransformPoint(centre, space);
}

}  // namespace

void TweenTool::DelayShow(ui::GObject* node, float delayTime) {
  if (!node || node->isDisposed()) return;
  // Alpha goes to 0 before the wait, so that the node does not flash at full strength when the
  // callback makes it visible; the 0.3 s fade follows.
  node->SetAlpha(0);
  std::weak_ptr<ui::GObject> weak = node->weak_from_this();
  tw::RunTween(node, tw::Sequence({tw::Callback([weak] {
                                     if (auto n = weak.lock()) n->SetVisible(true);
                                   }),
                                   tw::AlphaTo(0.3f, 1)})
                         ->SetDelay(delayTime));
}

void TweenTool::RunBezierJump(ui::GObject* node, float normalScale, float toX, float toY, Callback onFinish) {
  if (!node || node->isDisposed()) return;
  node->SetScale(0.3f, 0.3f);
  tw::RunTween(node, tw::Sequence({tw::Delay(0.32f), tw::ScaleTo(0.4f, 1.5f * normalScale, Ease::InQuad),
                                   tw::ScaleTo(0.5f, 0.7f * normalScale, Ease::OutQuad)}));
  const float dir = static_cast<float>(RandomUtil::sign());
  engine::TweenPtr jump = tw::RunTween(node, tw::BezierFromTo(0.6f, node->x(), node->y(), toX, toY, 0.2f, 0.2f, 0.8f,
                                                              0.2f, dir));
  if (jump && onFinish) jump->OnComplete(std::move(onFinish));
  tw::RunTween(node, tw::AlphaTo(0.25f, 0)->SetDelay(0.65f));
  tw::RunTween(node, tw::Sequence({tw::Delay(0.65f), tw::ScaleTo(0.15f, 1.3f * normalScale), tw::RemoveSelf()}));
}

void TweenTool::ShowIconFlyToEffect(ui::GObject* iconObj, ui::GObject* targetIcon, float normalScale,
                                    Callback onFinish) {
  if (!targetIcon || targetIcon->isDisposed()) return;
  // The target's centre is taken once, here; the icon does not follow a target that moves later.
  ShowIconFlyToEffect(iconObj, CentreIn(targetIcon, nullptr), normalScale, std::move(onFinish));
}

void TweenTool::ShowIconFlyToEffect(ui::GObject* iconObj, engine::Vec2 targetPoint, float normalScale,
                                    Callback onFinish) {
  if (!iconObj || iconObj->isDisposed()) return;
  ui::GTween::Kill(iconObj);
  ui::GComponent* layer = TopLayer();
  // Measured before the icon leaves its parent, since its place on screen depends on the parent
  // chain.
  const engine::Vec2 centre = CentreIn(iconObj, nullptr);  // root coordinates
  // Holds a strong reference while the icon has no parent; without it, RemoveFromParent could
  // release the last one.
  ui::GObjectPtr keep = iconObj->shared_from_this();
  iconObj->RemoveFromParent();
  layer->AddChild(keep);
  // With the pivot as anchor at the centre, SetXY places the centre, so the icon's centre stays
  // where it was on screen after the change of parent.
  iconObj->SetPivot(0.5f, 0.5f, true);
  const engine::Vec2 at = layer->GlobalToLocal(centre);
  iconObj->SetXY(at.x, at.y);
  iconObj->SetVisible(true);
  const engine::Vec2 to = layer->GlobalToLocal(targetPoint);
  RunBezierJump(iconObj, normalScale, to.x, to.y, std::move(onFinish));
}

void TweenTool::FlyCoin(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                        float startX, float startY, float width, Callback onFinish, bool bezier) {
  if (iconUrl.empty() || !parent || parent->isDisposed() || !flyToTarget || flyToTarget->isDisposed()) return;
  // The holder is what moves. The icon's centre sits on its origin, so startX and startY name the
  // coin's centre in parent coordinates.
  auto holder = ui::Make<ui::GComponent>();
  holder->SetTouchable(false);
  holder->SetXY(startX, startY);
  auto icon = ui::Make<ui::GLoader>();
  icon->SetURL(iconUrl);
  if (width > 0) icon->SetSize(width, width);
  icon->SetPivot(0.5f, 0.5f, true);
  holder->AddChild(icon);
  parent->AddChild(holder);

  // Picks a scatter point on an ellipse around the start, wider than tall because the factors are
  // 10 and 6. A draw of 9 gives 180 degrees, so with rx 100 the coin goes 100 left of startX, plus
  // jitter.
  const float angle = static_cast<float>(RandomUtil::FromTo(0, 18) * 20) * std::numbers::pi_v<float> / 180;
  const float rx = static_cast<float>(RandomUtil::FromTo(8, 25) * 10);
  const float ry = static_cast<float>(RandomUtil::FromTo(8, 25) * 6);
  const float scatterX = startX + std::cos(angle) * rx + static_cast<float>(RandomUtil::FromTo(-10, 10));
  const float scatterY = startY + std::sin(angle) * ry + static_cast<float>(RandomUtil::FromTo(-2, 4));
  const engine::Vec2 target = flyToTarget->TransformPoint({flyToTarget->width() / 2, flyToTarget->height() / 2}, parent);
  std::weak_ptr<ui::GObject> weak = holder;
  ui::GObject* raw = holder.get();
  if (bezier) {
    // The delay lengthens the scatter move instead of holding it back: a delay of 0.1 gives a move
    // of 0.3 s.
    tw::RunTween(raw, tw::Sequence({tw::MoveTo(0.2f + delay, scatterX, scatterY),
                                    tw::Callback([weak, target, onFinish] {
                                      // The jump waits for this callback because RunBezierJump
                                      // reads the node's position when called, and that must be
                                      // the scattered one. It also disposes the node, so this
                                      // sequence has no RemoveSelf.
                                      if (auto h = weak.lock(); h && !h->isDisposed())
                                        RunBezierJump(h.get(), 1, target.x, target.y, onFinish);
                                    })}));
    return;
  }
  tw::RunTween(raw, tw::Sequence({tw::MoveTo(0.2f + delay, scatterX, scatterY),
                                  tw::MoveTo(0.8f, target.x, target.y, Ease::OutQuart),
                                  tw::Callback([weak, onFinish] {
                                    // Runs before the holder is locked, so if the callback
                                    // disposes the holder, the check below notices.
                                    if (onFinish) onFinish();
                                    if (auto h = weak.lock(); h && !h->isDisposed()) {
                                      // These two run beside the sequence, whose RemoveSelf takes
                                      // 0.3 s, just long enough for the scaling.
                                      tw::RunTween(h.get(), tw::AlphaTo(0.2f, 0));
                                      tw::RunTween(h.get(), tw::ScaleTo(0.3f, 2));
                                    }
                                  }),
                                  tw::RemoveSelf(0.3f)}));
}

void TweenTool::CreateFlyCoin(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                              float startX, float startY, float width, Callback onFinish) {
  FlyCoin(iconUrl, parent, flyToTarget, delay, startX, startY, width, std::move(onFinish), false);
}

void TweenTool::CreateFlyCoin2(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, float delay,
                               float startX, float startY, float width, Callback onFinish) {
  FlyCoin(iconUrl, parent, flyToTarget, delay, startX, startY, width, std::move(onFinish), true);
}

namespace {

void FlyMany(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, int32_t count, float startX,
             float startY, float width, const TweenTool::Callback& onOneFinish, bool second) {
  if (!parent || parent->isDisposed()) return;
  std::weak_ptr<ui::GObject> weakParent = parent->weak_from_this();
  std::weak_ptr<ui::GObject> weakTarget = flyToTarget ? flyToTarget->weak_from_this() : std::weak_ptr<ui::GObject>();
  for (int32_t i = 0; i < count; ++i) {
    // Start time and scatter time both grow by 0.01 s per coin, so coins reach their scatter
    // points 0.02 s apart: about 0.35 s for the first, 0.37 s for the second.
    const float delay = 0.1f + 0.01f * static_cast<float>(i);
    // Copies iconUrl and onOneFinish, because the caller's references may not last until the
    // callback runs, and holds parent and target weakly. If either is gone by then, or the target
    // was null, the coin is skipped.
    tw::RunTween(parent, tw::Callback(0.05f + 0.01f * static_cast<float>(i), [=] {
                   const auto p = weakParent.lock();
                   const auto t = weakTarget.lock();
                   if (!p || !t) return;
                   auto* com = p->As<ui::GComponent>();
                   if (second)
                     TweenTool::CreateFlyCoin2(iconUrl, com, t.get(), delay, startX, startY, width, onOneFinish);
                   else
                     TweenTool::CreateFlyCoin(iconUrl, com, t.get(), delay, startX, startY, width, onOneFinish);
                 }));
  }
}

}  // namespace

void TweenTool::ShowFlyAni(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, int32_t count,
                           float startX, float startY, float width, Callback onOneFinish) {
  FlyMany(iconUrl, parent, flyToTarget, count, startX, startY, width, onOneFinish, false);
}

void TweenTool::ShowFlyAni2(const std::string& iconUrl, ui::GComponent* parent, ui::GObject* flyToTarget, int32_t count,
                            float startX, float startY, float width, Callback onOneFinish) {
  FlyMany(iconUrl, parent, flyToTarget, count, startX, startY, width, onOneFinish, true);
}

void TweenTool::RunNumber(ui::GTextField* textField, int64_t from, int64_t to, tw::NumberMode numberMode,
                          const std::string& prefix, const std::string& suffix, float duration) {
  if (!textField || textField->isDisposed()) return;
  textField->SetText(tw::TWTextIntFromTo::Format(from, numberMode, prefix, suffix));
  tw::RunTween(textField, tw::Sequence({tw::Delay(0.05f * duration), tw::ScaleTo(0.1f * duration, 1.2f),
                                        tw::ScaleTo(0.1f * duration, 1.0f)}));
  // The count covers the first fifth in 11.7% of the time, the next three fifths in 18.1% and the
  // last fifth, slowing down, in 70.2%. From 0 to 1000 the breaks are 200 and 800. The casts drop
  // fractions, but the last part ends on to itself, so the final number is not affected.
  const int64_t first = from + static_cast<int64_t>(0.2 * static_cast<double>(to - from));
  const int64_t second = from + static_cast<int64_t>(0.8 * static_cast<double>(to - from));
  tw::RunTween(textField,
               tw::Sequence({tw::TextIntFromTo(0.117f * duration, from, first, numberMode, prefix, suffix),
                             tw::TextIntFromTo(0.181f * duration, first, second, numberMode, prefix, suffix),
                             tw::TextIntFromTo(0.702f * duration, second, to, numberMode, prefix, suffix,
                                               Ease::OutQuart)}));
}

void TweenTool::RunTemplateValue(ui::GTextField* textField, int64_t from, int64_t to, const std::string& key,
                                 float duration) {
  if (!textField || textField->isDisposed()) return;
  // designText still has the placeholder when an earlier run has already replaced it in the shown
  // text.
  const std::string authored = textField->designText.empty() ? textField->text() : textField->designText;
  textField->SetText(tw::TemplateText(authored, key, from));
  tw::RunTween(textField, tw::Sequence({tw::Delay(0.05f * duration), tw::ScaleTo(0.1f * duration, 1.2f),
                                        tw::ScaleTo(0.1f * duration, 1.0f)}));
  // Same breaks as in RunNumber. Counting down works too: 100 to 0 passes 80 and 20.
  const int64_t first = from + static_cast<int64_t>(0.2 * static_cast<double>(to - from));
  const int64_t second = from + static_cast<int64_t>(0.8 * static_cast<double>(to - from));
  tw::RunTween(textField, tw::Sequence({tw::TextTemplateValueFromTo(0.117f * duration, from, first, key),
                                        tw::TextTemplateValueFromTo(0.181f * duration, first, second, key),
                                        tw::TextTemplateValueFromTo(0.702f * duration, second, to, key,
                                                                    Ease::OutQuart)}));
}

}  // namespace Master
