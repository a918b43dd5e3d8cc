/*
 * Builds a tip, puts it on the top layer and lets a set of tweens run its whole life. The TipsData
 * stored in the tip's data slot ties the tip to its tweens and to its place in _bigTipsList. The
 * list entry is given up by the timer, by a newer tip or on disposal, whichever comes first, and
 * tag makes sure that happens once.
 */
#include "framework/login_big_tips.h"

#include <algorithm>

#include "framework/s_top_ui_layer.h"
#include "ui/groot.h"
#include "ui/ui_package.h"

namespace Master {
namespace {

// Kills just the tweeners still aimed at this tip; an entry that now has another target is left
// running.
void KillTweens(LoginBigTips::TipsData& d, const ui::GObject* tip) {
  for (auto& t : d.tweenList)
    if (t && t->targetKey() == tip) t->Kill();
  d.tweenList.clear();
}

void RemoveFromList(ui::GObject* tip) {
  auto* d = LoginBigTips::DataOf(tip);
  if (!d || d->tag != 1) return;
  d->tag = 0;
  std::erase_if(LoginBigTips::_bigTipsList,
                [tip](const std::shared_ptr<ui::GObject>& o) { return o.get() == tip; });
}

}  // namespace

// The pointer form of any_cast gives null when the data slot holds something else, so any object
// may be passed.
LoginBigTips::TipsData* LoginBigTips::DataOf(ui::GObject* tip) {
  if (!tip) return nullptr;
  auto* p = std::any_cast<std::shared_ptr<TipsData>>(&tip->data);
  return p ? p->get() : nullptr;
}

ui::GObject* LoginBigTips::ShowTips(const std::string& msg) {
  // With two tips listed, the newer one leaves the list. Its own tweens are killed before the
  // quick fade starts, as they would go on changing the same alpha.
  if (_bigTipsList.size() > 1) {
    std::shared_ptr<ui::GObject> newest = _bigTipsList.back();
    _bigTipsList.pop_back();
    if (TipsData* d = DataOf(newest.get())) {
      KillTweens(*d, newest.get());
      d->tag = 0;
    }
    // A weak reference, so the callback neither keeps the tip alive nor touches one that is
    // already gone.
    std::weak_ptr<ui::GObject> w = newest;
    ui::GTween::To(newest->alpha(), 0, 0.1f)
        .SetTarget(newest, ui::TweenPropType::Alpha)
        .OnComplete([w](ui::GTweener&) {
          if (auto o = w.lock()) o->Dispose();
        });
  }
  if (!ui::UIPackage::GetByName("UserLogin")) ui::UIPackage::AddPackage("UserLogin");
  std::shared_ptr<ui::GObject> tip = ui::UIPackage::CreateObjectFromURL(kTipsUrl);
  if (!tip) return nullptr;
  tip->SetText(msg);
  auto data = std::make_shared<TipsData>();
  tip->data = data;
  STopUILayer* layer = STopUILayer::instance();
  layer->AddChild(tip);
  if (auto* c = tip->asCom()) c->opaque = false;
  tip->SetTouchable(false);
  // Counted before the tip is added: 0 for a lone tip, 1 for a second one.
  const int32_t n = static_cast<int32_t>(_bigTipsList.size());
  _bigTipsList.push_back(tip);
  ui::GRoot* root = ui::GRoot::inst();
  const float rw = root->width(), rh = root->height();
  tip->SetWidth(rw);
  tip->SetPivot(0.5f, 0.5f, true);
  tip->SetAlpha(0);
  tip->SetScale(1, 0.1f);
  tip->SetXY(rw * 0.5f, rh * 0.45f);
  ui::GObject* raw = tip.get();
  // Captures the raw pointer because a shared one, held by the tip's own handler, would keep the
  // tip alive for good.
  tip->onDisposed.Add([raw] {
    if (TipsData* d = DataOf(raw)) {
      RemoveFromList(raw);
      KillTweens(*d, raw);
    }
  });
  std::weak_ptr<ui::GObject> w = tip;
  auto& list = data->tweenList;
  list.push_back(
      ui::GTween::To(0, 1, 0.1f).SetTarget(tip, ui::TweenPropType::Alpha).shared_from_this());
  list.push_back(ui::GTween::To(1, 0.1f, 1, 1, 0.2f)
                     .SetTarget(tip, ui::TweenPropType::Scale)
                     .SetEase(engine::Ease::OutBack)
                     .shared_from_this());
  const float y = tip->y();
  // With a root height of 1000 the tip rises from 450 to 350, or to 370 when another is listed,
  // which keeps the two apart.
  list.push_back(ui::GTween::To(y, y - 0.1f * rh + static_cast<float>(std::min(n, 15)) * 20, 1.2f)
                     .SetTarget(tip, ui::TweenPropType::Y)
                     .SetDelay(0.3f)
                     .SetEase(engine::Ease::OutSine)
                     .shared_from_this());
  // Frees the list place after 1 s, though the tip stays visible until its fade ends at 1.7 s. The
  // raw pointer is set as target so that KillTweens finds this timer too.
  list.push_back(ui::GTween::DelayedCall(1.0f)
                     .SetTarget(static_cast<const void*>(raw))
                     .OnComplete([w](ui::GTweener&) {
                       if (auto o = w.lock()) RemoveFromList(o.get());
                     })
                     .shared_from_this());
  list.push_back(ui::GTween::To(1, 0, 0.2f)
                     .SetTarget(tip, ui::TweenPropType::Alpha)
                     .SetDelay(1.5f)
                     .OnComplete([w](ui::GTweener&) {
                       if (auto o = w.lock()) o->Dispose();
                     })
                     .shared_from_this());
  return raw;
}

}  // namespace Master
