#include "screens/animation_snap.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/skeleton_animation.h"

namespace screens {

namespace {

// Whole seconds between two plays of the idle variation, both ends included.
constexpr int32_t kMinPause = 2;
constexpr int32_t kMaxPause = 9;
// Above the figure's own tracks, so the variation plays over whatever the figure does.
constexpr int32_t kSnapTrack = 10;

engine::SkeletonAnimation* Figure(engine::GameObject* rig, engine::GameObject* self) {
  engine::GameObject* holder = rig ? rig : self;
  return holder->GetComponent<engine::SkeletonAnimation>();
}

}  // namespace

engine::Task AnimationSnap::Snap() {
  for (;;) {
    co_await engine::Wait(engine::Random::Range(kMinPause, kMaxPause + 1));
    engine::SkeletonAnimation* figure = Figure(rig.Get(), gameObject());
    if (!figure || state.size() < 2) co_return;
    figure->animationState().SetAnimation(kSnapTrack, state[1], false);
    engine::Debug::Log(figure->CurrentAnimationName());
  }
}

void AnimationSnap::Start() {
  engine::SkeletonAnimation* figure = Figure(rig.Get(), gameObject());
  if (!figure) {
    engine::Debug::LogError("AnimationSnap: \"" + gameObject()->name +
                            "\" has no skeletal animation");
    return;
  }
  if (state.size() < 2) {
    engine::Debug::LogError("AnimationSnap: \"" + gameObject()->name +
                            "\" needs two animation names in state");
    return;
  }
  attackTime = figure->GetAnimationLength(state[1]);
  StartCoroutine(Snap());
}

}  // namespace screens
