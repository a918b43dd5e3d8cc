#pragma once
namespace engine {
// Registers the animation component types (Animator, SkeletonAnimation, BoneFollower), so
// content can name them.
void RegisterAnimationComponents();
}  // namespace engine
