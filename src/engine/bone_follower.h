#pragma once
// Keeps an object on a bone of a playing figure: a weapon part whose hit box must be where
// the animated arm swings it, a glow on a hand. The object takes the bone's position (its
// own z stays) and, unless switched off, its rotation, every frame after the figures have
// been posed.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/skeleton_animation.h"

namespace engine {

class BoneFollower : public Component {
  BW_COMPONENT(BoneFollower, ::engine::Component)
 public:
  // The figure to follow; when empty, the nearest one on a parent object.
  Handle<SkeletonAnimation> skeleton;
  std::string boneName;
  bool followRotation = true;

  template <class B>
  static void Describe(B& b) {
    b.Field("skeleton", &BoneFollower::skeleton);
    b.Field("boneName", &BoneFollower::boneName);
    b.Field("followRotation", &BoneFollower::followRotation);
    b.Method("Follow", &BoneFollower::Follow);
  }

  // Moves the object onto the bone now. False (with a warning, once) when there is no
  // figure or bone to follow, or when the figure sits on this object or below it, where
  // following would drag the figure along with its own bone.
  bool Follow();

  void LateUpdate() override;

 private:
  SkeletonAnimation* Target() const;
  void WarnOnce(const std::string& text);
  std::set<std::string> warned_;
  // The bone found for boneName in this figure, so a frame does not search the bones by name.
  // The figure is held so that its address cannot name another figure later.
  std::shared_ptr<const Figure> foundFigure_;
  std::string foundName_;
  int32_t foundBone_ = -1;
};

}  // namespace engine
