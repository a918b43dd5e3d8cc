/*
 * Implements the small widgets on top of the object and component base. Progress bars and sliders
 * keep a value and push it into children found by name, each of which may be absent. The combo box
 * builds a fresh popup per click and reports a choice through onChanged. Movie clips advance in
 * Tick, and Draw only reads the resulting frame.
 */
#include "ui/gmisc.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "ui/ggraph.h"
#include "ui/gimage.h"
#include "ui/groot.h"
#include "ui/gtext_field.h"
#include "ui/gtween.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {

// Only direct children of the group's own parent can be members. The pointers do not own the
// objects, and a group without a parent has none.
std::vector<GObject*> GGroup::members() const {
  std::vector<GObject*> out;
  if (!parent()) return out;
  for (auto& c : parent()->children())
    if (c->group == this) out.push_back(c.get());
  return out;
}

// ---- progress bar ----

void GProgressBar::SetValue(double v) {
  value_ = v;
  Update();
}

void GProgressBar::SetMax(double m) {
  max_ = m;
  Update();
}

void GProgressBar::TweenValue(double v, float duration) {
  const float from = static_cast<float>(value_);
  // Drops an earlier tween first, so that two do not write the value in turn.
  GTween::Kill(this);
  std::weak_ptr<GObject> self = weak_from_this();
  GTween::To(from, static_cast<float>(v), duration)
      .SetTarget(shared_from_this())
      .SetEase(engine::Ease::Linear)
      .OnUpdate([self](GTweener& t) {
        // The weak reference lets the callback do nothing once the bar is gone.
        if (auto s = self.lock()) static_cast<GProgressBar*>(s.get())->SetValue(t.value()[0]);
      });
}

void GProgressBar::Update() {
  // The share is held to 0..1, and a maximum of zero or less counts as empty.
  const float pct = max_ > 0 ? static_cast<float>(std::clamp(value_ / max_, 0.0, 1.0)) : 0;
  if (GObject* bar = GetChild("bar")) {
    // The full width is taken once, before the first resize below. Reading it again later would
    // shrink an already shortened bar: 200 at half gives 100, then 50.
    if (barWidth_ < 0) barWidth_ = bar->width();
    if (auto* img = dynamic_cast<GImage*>(bar); img && img->fill)
      img->fillAmount = pct;
    else
      bar->SetWidth(barWidth_ * pct);
  }
  if (GObject* t = GetChild("title"))
    t->SetText(std::to_string(static_cast<int>(std::lround(pct * 100))) + "%");
  if (GObject* grip = GetChild("grip"))
    if (GObject* bar = GetChild("bar")) grip->SetX(bar->x() + barWidth_ * pct - grip->width() / 2);
}

void GProgressBar::ConstructDone() {
  Update();
}

void GSlider::DragGripTo(float localX) {
  GObject* bar = GetChild("bar");
  if (!bar || max() <= 0) return;
  // Uses the authored width, because Update shortens the current one as the value falls.
  const float w = bar->initSize().x > 0 ? bar->initSize().x : width();
  const double v = std::clamp(static_cast<double>((localX - bar->x()) / w), 0.0, 1.0) * max();
  if (v == value()) return;
  // Values land on whole numbers: 75 along a 200 wide bar with maximum 100 is 37.5, stored as 38.
  SetValue(std::round(v));
  onChanged.Call();
}

bool GSlider::HitTestLocal(engine::Vec2 local) const {
  return GObject::HitTestLocal(local);
}

// ---- combo box ----

void GComboBox::SetSelectedIndex(int32_t i) {
  // -1 is allowed and clears the title; other indices outside the list are ignored. No onChanged
  // here, only a click on a dropdown row raises it.
  if (i < -1 || i >= static_cast<int32_t>(items.size())) return;
  selected_ = i;
  SetTitle(i >= 0 ? items[static_cast<size_t>(i)] : std::string());
}

std::string GComboBox::value() const {
  if (selected_ < 0) return {};
  // values may be shorter than items; an entry without its own value yields its text.
  if (static_cast<size_t>(selected_) < values.size()) return values[static_cast<size_t>(selected_)];
  return items[static_cast<size_t>(selected_)];
}

void GComboBox::ConstructDone() {
  GLabel::ConstructDone();
  onClick.Add([this] { ShowDropdown(); });
  if (selected_ < 0 && !items.empty()) SetSelectedIndex(0);
}

void GComboBox::ShowDropdown() {
  GRoot* r = root();
  if (!r || items.empty()) return;
  auto popup = std::make_shared<GComponent>();
  popup->name = "dropdown";
  const float rowH = 40;
  popup->SetSize(width(), rowH * static_cast<float>(items.size()));
  auto bg = std::make_shared<GGraph>();
  bg->DrawRect(popup->width(), popup->height(), 2, {0.25f, 0.35f, 0.2f, 1},
               {0.98f, 0.96f, 0.88f, 1});
  popup->AddChild(bg);
  std::weak_ptr<GObject> self = weak_from_this();
  // The popup owns its rows and they own their callbacks, so a strong pointer here would form a
  // cycle that keeps the popup alive.
  std::weak_ptr<GObject> weakPopup = popup;
  for (size_t i = 0; i < items.size(); ++i) {
    auto row = std::make_shared<GTextField>();
    row->name = "item" + std::to_string(i);
    row->SetSize(popup->width(), rowH);
    row->SetXY(0, rowH * static_cast<float>(i));
    row->textFormat().size = 22;
    row->textFormat().verticalAlign = VertAlignType::Middle;
    row->textFormat().align = AlignType::Center;
    row->SetText(items[i]);
    const int32_t index = static_cast<int32_t>(i);
    row->onClick.Add([self, weakPopup, index] {
      if (auto s = self.lock()) {
        auto* c = static_cast<GComboBox*>(s.get());
        c->SetSelectedIndex(index);
        c->onChanged.Call();
        if (GRoot* rr = c->root())
          if (auto p = weakPopup.lock()) rr->HidePopup(p.get());
      }
    });
    popup->AddChild(row);
  }
  r->ShowPopup(popup, this);
}

// ---- movie clip ----

void GMovieClip::Tick(float dt) {
  if (!playing) return;
  if (spin != 0) SetRotation(std::fmod(rotation() + spin * dt, 360.0f));
  if (frames.size() > 1 && interval > 0) {
    time_ += dt;
    // A long step skips frames and keeps the remainder: 0.25 s at interval 0.1 advances two frames
    // and leaves 0.05. The check for a positive interval above is what lets this loop end.
    while (time_ >= interval) {
      time_ -= interval;
      frame_ = (frame_ + 1) % static_cast<int32_t>(frames.size());
    }
  }
}

void GMovieClip::Draw(UiPainter& p) {
  if (frames.empty()) return;
  const engine::Sprite* s =
      engine::Sprite::TryLoad(frames[static_cast<size_t>(frame_) % frames.size()]);
  if (s) p.AddSprite(*s, {0, 0, width(), height()}, color);
}

void GMovieClip::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  frames = r.StringList("frames");
  interval = r.Float("interval", interval);
  playing = r.Bool("playing", playing);
  spin = r.Float("spin", spin);
  color = r.Color("color", color);
}

}  // namespace ui
