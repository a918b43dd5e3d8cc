#pragma once
// AnimationSnap: plays a figure's idle variation on track 10 every 2 to 9 s.

#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class AnimationSnap : public ::engine::Component {
  BW_COMPONENT(AnimationSnap, ::engine::Component)
 public:
  std::vector<std::string> state;  // animation names; entry 1 is played
  engine::Handle<engine::GameObject>
      rig;  // skeletal figure: the object carrying the SkeletonAnimation
  float attackTime = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("state", &AnimationSnap::state);
    b.Field("rig", &AnimationSnap::rig);
    b.Field("attackTime", &AnimationSnap::attackTime);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Snap();

  void Start() override;
};

}  // namespace screens
