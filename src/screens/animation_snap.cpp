#include "screens/animation_snap.h"

namespace screens {

engine::Task AnimationSnap::Snap() {
  co_return;
}

void AnimationSnap::Start() {}

}  // namespace screens
