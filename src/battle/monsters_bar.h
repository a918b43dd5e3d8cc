/*
 * Shows the time left in a schedule as a shrinking bar with a moving marker. Init sets the length
 * without redrawing; updateTime then counts down and redraws through UpdateBar.
 */
#pragma once
// MonstersBar: the wave progress bar.

#include <cstdint>

#include "engine/reflect.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace battle {

class MonstersBar : public ::engine::Component {
  BW_COMPONENT(MonstersBar, ::engine::Component)
 public:
  engine::Handle<engine::Image> Bar;
  engine::Handle<engine::GameObject> Dot;  // marker
  // Width of the marker's travel, centred on 0: at 320, fraction 1 puts Dot at x 160, 0.25 at -80
  // and 0 at -160.
  float maxX = 320;
  float maxTime = 600;
  float curTime = 0;
  bool start = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("Bar", &MonstersBar::Bar);
    b.Field("Dot", &MonstersBar::Dot);
    b.Field("maxX", &MonstersBar::maxX);
    b.Field("maxTime", &MonstersBar::maxTime);
    b.Field("curTime", &MonstersBar::curTime);
    b.Field("start", &MonstersBar::start);
    b.Method("Init", &MonstersBar::Init);
    b.Method("updateTime", &MonstersBar::updateTime);
    b.Method("UpdateBar", &MonstersBar::UpdateBar);
  }

  void Init(float length);
  // Takes elapsed seconds, not a new time, and stops at 0.
  void updateTime(float seconds);
  void UpdateBar(float fraction);

  void Start() override;
};

}  // namespace battle
