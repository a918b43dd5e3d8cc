/*
 * Adds the three animation components to the type registry, with one Register call for each type.
 */
#include "engine/animation_components.h"

#include "engine/animator.h"
#include "engine/bone_follower.h"
#include "engine/skeleton_animation.h"

namespace engine {

void RegisterAnimationComponents() {
  TypeRegistry::Register<Animator>();
  TypeRegistry::Register<SkeletonAnimation>();
  TypeRegistry::Register<BoneFollower>();
}

}  // namespace engine
