#pragma once
// The smaller kinds: groups (a set of siblings shown and hidden together), progress bars,
// sliders, combo boxes, movie clips (a sprite sequence, e.g. a spinner) and trees (a list of
// expandable nodes; here a flat list whose items carry their depth).
#include <functional>
#include <string>
#include <vector>

#include "ui/gcomponent.h"
#include "ui/glabel.h"
#include "ui/glist.h"

namespace ui {

class GGroup : public GObject {
 public:
  // Members are the siblings whose `group` is this object.
  std::vector<GObject*> members() const;
  void SetVisibleMembers(bool v) { SetVisible(v); }
};

// A progress bar: its child "bar" (an image or graph) is scaled to value/max along x, or its
// "bar" image filled when it is a GImage with fill on; "title" shows the percentage.
class GProgressBar : public GComponent {
 public:
  double value() const { return value_; }
  void SetValue(double v);
  double max() const { return max_; }
  void SetMax(double m);
  void TweenValue(double v, float duration);
  void Update();
  void ConstructDone() override;

 private:
  double value_ = 50, max_ = 100;
  float barWidth_ = -1;
};

// A slider: a progress bar whose child "grip" is dragged along the bar.
class GSlider : public GProgressBar {
 public:
  EventListener onChanged{this, "onChanged"};
  // A drag of the grip to a local x (the kit's input calls this).
  void DragGripTo(float localX);
  bool HitTestLocal(engine::Vec2 local) const override;
};

// A combo box: a button whose click pops up a list of `items`; choosing one sets the value.
class GComboBox : public GLabel {
 public:
  std::vector<std::string> items;
  std::vector<std::string> values;
  int32_t selectedIndex() const { return selected_; }
  void SetSelectedIndex(int32_t i);
  std::string value() const;
  EventListener onChanged{this, "onChanged"};
  void ConstructDone() override;
  void ShowDropdown();

 private:
  int32_t selected_ = -1;
};

// A movie clip: cycles through sprite frames at a frame rate (or rotates one sprite).
class GMovieClip : public GObject {
 public:
  std::vector<std::string> frames;
  float interval = 0.1f;
  bool playing = true;
  float spin = 0;  // degrees per second applied to the whole clip (spinners)
  int32_t frame() const { return frame_; }
  void Tick(float dt) override;
  void Draw(UiPainter& painter) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;
  engine::Color color{1, 1, 1, 1};

 private:
  int32_t frame_ = 0;
  float time_ = 0;
};

// A tree: a list whose items are nodes with a depth; expanding is the owner's business.
class GTree : public GList {
 public:
  float indent = 20;
};

}  // namespace ui
