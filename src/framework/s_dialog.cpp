/*
 * Builds a dialog's content from a UI package, shows it above a dimming layer on the root, and
 * takes both down again with tweens. The isOpen flag lets Open and Close each run their sequence
 * once per opening. Touch goes off when content is built and comes back only when the show
 * animation ends. Close merely starts the hide tweens; their completion disposes the dialog, and
 * OnRemovedFromStage does whatever cleanup is left. Tween and click callbacks hold weak
 * references, so they do nothing once the dialog is gone.
 */
#include "framework/s_dialog.h"

#include "engine/log.h"
#include "engine/time.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "ui/gbutton.h"
#include "ui/ggraph.h"
#include "ui/groot.h"
#include "ui/gtween.h"
#include "ui/ui_package.h"
#include "ui/ui_stage.h"

namespace Master {

SDialog::SDialog() {
  removedListener_ = onRemovedFromStage.Add([this] { OnRemovedFromStage(); });
}

SDialog::~SDialog() = default;

ui::EventListener& SDialog::onClose() {
  if (!_onClose) _onClose = std::make_unique<ui::EventListener>(this, "onClose");
  return *_onClose;
}

// Paths start at the content pane, or at the dialog itself while there is none; SetContentWith
// re-points an accessor that was created early.
SNameTree& SDialog::names() {
  if (!_names)
    _names = std::make_unique<SNameTree>(
        _contentPane ? static_cast<ui::GObject*>(_contentPane.get()) : this);
  return *_names;
}

void SDialog::SetContentWith(const std::string& pkgName, const std::string& resName,
                             FixMode fixMode) {
  if (_contentPane) {
    _contentPane->RemoveFromParent();
    _contentPane.reset();
  }
  if (!ui::UIPackage::GetByName(pkgName)) {
    if (AddUpkPackage)
      AddUpkPackage(pkgName);
    else
      ui::UIPackage::AddPackage(pkgName);
  }
  // The cast also gives null when the resource exists but is not a component.
  _contentPane =
      std::dynamic_pointer_cast<ui::GComponent>(ui::UIPackage::CreateObject(pkgName, resName));
  if (!_contentPane) return;  // the kit reported it; the dialog stays without content
  _contentPane->name = dialogType.empty() ? name : dialogType;
  _contentPane->gameObjectName = _contentPane->name;
  // The dialog takes the content's size before the Size relation is added, so the two start equal
  // and the full-screen SetSize below carries the content along.
  SetSize(_contentPane->width(), _contentPane->height());
  AddChild(_contentPane);
  SetTouchable(false);
  focusable = false;
  _contentPane->AddRelation(this, ui::RelationType::Size);
  // The close button belongs to this dialog, so a shared pointer in its click handler would form a
  // cycle and keep the dialog alive.
  std::weak_ptr<ui::GObject> self = weak_from_this();
  auto closeOnClick = [self] {
    if (auto s = self.lock()) static_cast<SDialog*>(s.get())->Close();
  };
  // A close button may sit inside the "frame" child or directly on the content; both are wired if
  // both exist, since a second Close returns at once.
  if (auto* frame = dynamic_cast<ui::GComponent*>(_contentPane->GetChild("frame")))
    if (auto* b = dynamic_cast<ui::GButton*>(frame->GetChild("closeButton")))
      b->onClick.Add(closeOnClick);
  if (auto* b = dynamic_cast<ui::GButton*>(_contentPane->GetChild("closeButton")))
    b->onClick.Add(closeOnClick);
  _contentPane->opaque = false;
  names().SetOwner(_contentPane.get());
  ui::GRoot* root = ui::GRoot::inst();
  if (fixMode == FixMode::Full) {
    SetSize(root->width(), root->height());
    AddRelation(root, ui::RelationType::Size);
  } else {
    if (parent())
      Center(true);
    else {
      // Without a parent the position is worked out against the root: a root 1080 wide and a
      // dialog 600 wide give x = (1080 - 600) / 2 = 240.
      SetXY((root->width() - width()) / 2, (root->height() - height()) / 2);
    }
  }
  // The show and hide tweens scale around the pivot, so it has to be the middle.
  SetPivot(0.5f, 0.5f);
  if (AddLanguageObserver) AddLanguageObserver(_contentPane.get(), false);
}

void SDialog::Open(std::vector<std::any> args) {
  if (isOpen) return;
  isOpen = true;
  if (!args.empty()) InitData(args);
  // The layer must join the root before the dialog does, or it would cover the dialog.
  ShowModelLayer();
  ui::UIStage::Ensure();
  ui::GRoot* root = ui::GRoot::inst();
  root->AddChild(shared_from_this());
  opaque = false;
  SDialogManager::instance().OnDialogOpen(*this);
  OnInit();
  DoShowAnimation();
  OnEnter();
  InitTouchListener();
}

// Only the scale tween reports the end; the fade lasts the same 0.4 s, so both are done by then.
// With useContentAnimation the 1 to 1 tween changes nothing visible and acts as a 0.6 s timer
// before touch is enabled.
void SDialog::DoShowAnimation() {
  auto self = shared_from_this();
  if (!useContentAnimation()) {
    SetScale(0.7f, 0.7f);
    SetAlpha(0);
    ui::GTween::To(0, 1, 0.4f)
        .SetTarget(self, ui::TweenPropType::Alpha)
        .SetEase(engine::Ease::OutQuad);
    std::weak_ptr<ui::GObject> weak = self;
    ui::GTween::To(0.7f, 0.7f, 1, 1, 0.4f)
        .SetTarget(self, ui::TweenPropType::Scale)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([weak](ui::GTweener&) {
          if (auto s = weak.lock()) static_cast<SDialog*>(s.get())->OnShowAnimationFinish();
        });
  } else {
    SetAlpha(1);
    std::weak_ptr<ui::GObject> weak = self;
    ui::GTween::To(1, 1, 0.6f)
        .SetTarget(self, ui::TweenPropType::Alpha)
        .OnComplete([weak](ui::GTweener&) {
          if (auto s = weak.lock()) static_cast<SDialog*>(s.get())->OnShowAnimationFinish();
        });
  }
}

void SDialog::OnShowAnimationFinish() {
  if (isDisposed()) return;
  SetTouchable(true);
  focusable = true;
}

void SDialog::Close() {
  if (!isOpen) return;
  isOpen = false;
  // OnDialogClose erases the manager's shared pointer, so this one keeps the dialog alive through
  // the remaining steps. Clearing isOpen first also stops OnRemovedFromStage from notifying the
  // manager again.
  auto keep = shared_from_this();
  SDialogManager::instance().OnDialogClose(*this);
  OnClose();
  if (_onClose && !_onClose->isEmpty()) _onClose->Call();
  DoHideAnimation();
  DisabledAllTouch(this);
  RemoveModalLayer();
  RemovePlayerListener();
}

// Kills any running show tweens, then starts from the current scale and alpha, so closing halfway
// through the show animation does not jump. Disposal hangs on the fade alone: a closeFadeDur
// shorter than closeScaleDur cuts the scaling off. An override must still lead to
// OnCloseAnimationFinish, or the dialog is not disposed.
void SDialog::DoHideAnimation() {
  auto self = shared_from_this();
  ui::GTween::Kill(this);
  ui::GTween::To(scaleX(), scaleY(), 1.2f, 1.2f, closeScaleDur())
      .SetTarget(self, ui::TweenPropType::Scale)
      .SetEase(engine::Ease::InCirc);
  std::weak_ptr<ui::GObject> weak = self;
  ui::GTween::To(alpha(), 0, closeFadeDur())
      .SetTarget(self, ui::TweenPropType::Alpha)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([weak](ui::GTweener&) {
        if (auto s = weak.lock()) static_cast<SDialog*>(s.get())->OnCloseAnimationFinish();
      });
}

void SDialog::OnCloseAnimationFinish() {
  if (!isDisposed()) Dispose();
}

void SDialog::ShowModelLayer() {
  if (_modalLayer) return;
  ui::GRoot* root = ui::GRoot::inst();
  _modalLayer = std::make_shared<ui::GGraph>();
  // The rectangle is solid black; the dimming strength comes only from the layer's alpha, tweened
  // up to modalLayerAlpha().
  _modalLayer->DrawRect(root->width(), root->height(), 0, {1, 1, 1, 1}, {0, 0, 0, 1});
  _modalLayer->AddRelation(root, ui::RelationType::Size);
  _modalLayer->name = "DialogModalLayer";
  _modalLayer->gameObjectName = "DialogModalLayer";
  root->AddChild(_modalLayer);
  _modalLayer->SetAlpha(0);
  ui::GTween::To(0, modalLayerAlpha(), 0.2f)
      .SetTarget(_modalLayer, ui::TweenPropType::Alpha)
      .SetEase(engine::Ease::Linear);
  std::weak_ptr<ui::GObject> weak = weak_from_this();
  _modalLayer->onTouchEnd.Add([weak] {
    if (auto s = weak.lock()) static_cast<SDialog*>(s.get())->OnTouchModalLayer();
  });
}

void SDialog::RemoveModalLayer() {
  if (!_modalLayer) return;
  // Emptying the member first makes a second call, from OnRemovedFromStage after Close, return
  // early. The root's child list holds the layer while it fades.
  std::shared_ptr<ui::GGraph> layer = std::move(_modalLayer);
  _modalLayer.reset();
  ui::GTween::Kill(layer.get());
  if (layer->isDisposed()) return;
  std::weak_ptr<ui::GObject> weak = layer;
  ui::GTween::To(layer->alpha(), 0, 0.2f)
      .SetTarget(layer, ui::TweenPropType::Alpha)
      .SetEase(engine::Ease::Linear)
      .OnComplete([weak](ui::GTweener&) {
        if (auto l = weak.lock()) l->Dispose();
      });
}

void SDialog::RemovePlayerListener() {
  if (_isRemovePlayerListener) return;
  _isRemovePlayerListener = true;
  SPlayer::instance().RemoveAllListener(this);
}

void SDialog::OnRemovedFromStage() {
  // Disposed while open (its scene went, or its owner disposed it mid-animation): it must
  // not stay registered, or its class could never open again and the game would stay paused.
  if (isOpen && isDisposed()) {
    isOpen = false;
    SDialogManager::instance().OnDialogClose(*this);
  }
  // After a normal Close these two find their work done; after a direct disposal they do it here.
  // OnExit runs either way.
  RemovePlayerListener();
  RemoveModalLayer();
  OnExit();
}

ui::GObject* SDialog::AddButtonClick(const std::string& childPath, std::function<void()> callback,
                                     float clickInterval) {
  ui::GObject* obj = _contentPane ? _contentPane->GetChildByPath(childPath) : nullptr;
  return AddButtonClick(obj, std::move(callback), clickInterval);
}

ui::GObject* SDialog::AddButtonClick(ui::GObject* obj, std::function<void()> callback,
                                     float clickInterval) {
  if (!obj) {
    engine::Debug::LogError("Dialog:AddButtonClick could not found button:" + gameObjectName +
                            ", in:" + (_contentPane ? _contentPane->resourceURL() : std::string()));
    return nullptr;
  }
  if (clickInterval <= 0) {
    obj->onClick.Add(std::move(callback));
    return obj;
  }
  std::weak_ptr<ui::GObject> self = weak_from_this();
  const ui::GObject* key = obj;
  // The time is kept per button, not per callback. With an interval of 0.5, a click accepted at
  // 10.0 drops one at 10.3 and lets one at 10.5 through; a button without an entry counts from
  // time 0. Dropped clicks do not move the stored time, so steady tapping still gets through.
  obj->onClick.Add([self, key, cb = std::move(callback), clickInterval] {
    auto s = self.lock();
    if (!s) return;
    auto* d = static_cast<SDialog*>(s.get());
    if (!d->_lastButtonClickTimes)
      d->_lastButtonClickTimes = std::make_unique<std::map<const ui::GObject*, float>>();
    auto& times = *d->_lastButtonClickTimes;
    const float now = static_cast<float>(engine::Time::time());
    const auto it = times.find(key);
    const float last = it == times.end() ? 0.0f : it->second;
    if (now - last < clickInterval) return;
    times[key] = now;
    cb();
  });
  return obj;
}

// OnShowAnimationFinish re-enables only the dialog itself, so children switched off here stay off.
void SDialog::DisabledAllTouch(ui::GComponent* component) {
  if (!component) return;
  component->SetTouchable(false);
  for (auto& c : component->children()) {
    c->SetTouchable(false);
    if (auto* com = dynamic_cast<ui::GComponent*>(c.get())) DisabledAllTouch(com);
  }
}

}  // namespace Master
