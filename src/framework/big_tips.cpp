/*
 * Builds a toast from a UI package item, puts it on the top layer and lets it animate itself once
 * it is staged. ShowTips resolves the text, creates the tip and adds it; the stage event then runs
 * OnAddedToStage, which makes room in the shared list and starts the tweens. A tip leaves that
 * list by timer, by removal from the stage or by eviction, and _isCostCount marks that it has
 * left.
 */
#include "framework/big_tips.h"

#include <algorithm>

#include "engine/log.h"
#include "framework/s_top_ui_layer.h"
#include "framework/tips_const.h"
#include "framework/util.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_object_factory.h"
#include "ui/ui_package.h"

namespace Master {

BigTips::BigTips() {
  onAddedToStage.Add([this] { OnAddedToStage(); });
  onRemovedFromStage.Add([this] { RemoveFromList(); });
}

// Both the 1 s timer and the removal event end up here, so the flag turns the later call into a
// no-op.
void BigTips::RemoveFromList() {
  if (_isCostCount) return;
  _isCostCount = true;
  std::erase_if(_bigTipsList,
                [this](const std::shared_ptr<BigTips>& t) { return t.get() == this; });
}

void BigTips::OnAddedToStage() {
  auto self = std::static_pointer_cast<BigTips>(shared_from_this());
  if (_bigTipsList.size() > 1) {
    std::shared_ptr<BigTips> newest = _bigTipsList.back();
    _bigTipsList.pop_back();
    // The entry is already popped, so the flag is set by hand; RemoveFromList then returns early
    // when the tip comes off its parent.
    newest->_isCostCount = true;
    ui::GTween::Kill(newest.get());
    std::weak_ptr<ui::GObject> w = newest;
    ui::GTween::To(newest->alpha(), 0, 0.1f)
        .SetTarget(newest, ui::TweenPropType::Alpha)
        .SetEase(engine::Ease::Linear);
    ui::GTween::DelayedCall(0.1f)
        .SetTarget(static_cast<const void*>(newest.get()))
        .OnComplete([w](ui::GTweener&) {
          if (auto o = w.lock()) o->RemoveFromParent();
        });
  }
  const int32_t n = static_cast<int32_t>(_bigTipsList.size());
  _bigTipsList.push_back(self);
  ui::GRoot* root = ui::GRoot::inst();
  const float rw = root->width(), rh = root->height();
  // Width is set before the position because x is worked out from width().
  SetWidth(rw);
  SetPivot(0.5f, 0.5f, false);
  SetAlpha(0);
  SetScale(1, 0.1f);
  SetXY(rw * 0.5f - width() * 0.5f, rh * TipsConst::TipsHeightPercent - height() * 0.5f);
  std::weak_ptr<ui::GObject> w = self;
  ui::GTween::To(0, 1, 0.1f).SetTarget(self, ui::TweenPropType::Alpha);
  ui::GTween::To(1, 0.1f, 1, 1, 0.2f)
      .SetTarget(self, ui::TweenPropType::Scale)
      .SetEase(engine::Ease::OutBack);
  const float y0 = y();
  // n is counted after the eviction, so it is 0 or 1. On a root 1000 high the tip rises 100 or 80,
  // from 0.3 s to 1.5 s, when the fade-out starts.
  ui::GTween::To(y0, y0 + static_cast<float>(std::min(n, 15)) * 20 - 0.1f * rh, 1.2f)
      .SetTarget(self, ui::TweenPropType::Y)
      .SetDelay(0.3f)
      .SetEase(engine::Ease::OutSine);
  // Frees the slot after 1 s, although the tip stays visible until its fade ends at 1.7 s.
  ui::GTween::DelayedCall(1.0f)
      .SetTarget(static_cast<const void*>(this))
      .OnComplete([w](ui::GTweener&) {
        if (auto o = w.lock(); o && o->parent()) static_cast<BigTips*>(o.get())->RemoveFromList();
      });
  ui::GTween::To(1, 0, 0.2f)
      .SetTarget(self, ui::TweenPropType::Alpha)
      .SetDelay(1.5f)
      .OnComplete([w](ui::GTweener&) {
        if (auto o = w.lock()) o->Dispose();
      });
}

BigTips* BigTips::ShowTips(const std::string& msg) {
  if (!ui::UIPackage::GetByName(TipsConst::UiPkg)) ui::UIPackage::AddPackage(TipsConst::UiPkg);
  auto item = ui::UIPackage::GetItemByURL(TipsConst::TipsPath, false);
  if (!item) {
    engine::Debug::LogError("需要适配tips的路径");
    return nullptr;
  }
  auto tip = std::dynamic_pointer_cast<BigTips>(
      ui::UIObjectFactory::NewObject(item, [] { return std::make_shared<BigTips>(); }));
  if (!tip) return nullptr;
  tip->SetTitle(msg);
  STopUILayer::instance()->AddChild(tip);
  return tip.get();
}

BigTips* BigTips::ShowTips(int32_t code) {
  const std::string key = CodeName ? CodeName(code) : std::to_string(code);
  std::string text;
  // Without hooks, code 12 shows as "12".
  if (!GetTextByKey || !GetTextByKey(key, text)) text = key;
  Util::LogDebug("ShowTips", text);
  return ShowTips(text);
}

void BigTips::ClearBigTips() {
  if (!ui::GRoot::HasInstance() || !STopUILayer::HasInstance()) return;
  STopUILayer* layer = STopUILayer::s_instance.get();
  if (layer->numChildren() == 0) return;
  try {
    // Runs from the last child down, so a disposed tip leaving the layer does not shift the
    // indices still to visit.
    for (int32_t i = layer->numChildren() - 1; i >= 0; --i) {
      ui::GObject* c = layer->GetChildAt(i);
      if (c && c->gameObjectName == TipsConst::UiName) c->Dispose();
    }
  } catch (const std::exception& e) {
    if (Util::IsLog) engine::Debug::LogError(std::string("ClearBigTips: ") + e.what());
  }
}

}  // namespace Master
