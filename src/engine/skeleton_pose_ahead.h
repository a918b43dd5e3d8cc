#pragma once
// Figures' noted poses worked out on a helper thread while a draw list is built.
//
// A figure's pose is worked out by its first reader (see skeleton_animation.h), and in a
// drawn frame that reader is the draw-list walk, on the one thread the painting then waits
// for. The poses of different skeletons share nothing but their figures' data, which posing
// only reads, and a pose depends on nothing but the skeleton's own noted inputs, so any
// thread gives the same values bit for bit. So at the start of a walk the figures drawn in
// the last walk whose poses wait are handed to a helper thread, which poses them from the
// back of that order while the walk takes them from the front: a skeleton is claimed by
// whichever thread comes to it first, and the walk, when it reaches one the helper holds,
// waits for that pose (one skeleton's worth). When the walk is done the helper stops, and
// what it did not reach stays noted for its first reader as before.
#include <span>

namespace engine {

class Skeleton;

class SkeletonPoseAhead {
 public:
  // Starts the helper on `waiting` (skeletons with a noted pose, each once), unless there are
  // too few to be worth it or the process may run on fewer than three cores. Until End, read those
  // skeletons only on the calling thread, through their accessors (which claim or wait).
  static void Begin(std::span<Skeleton* const> waiting);
  // Stops the helper and waits until it has left the skeletons; they are plain again.
  static void End();

  // Tests: Off poses everything on the reading thread; HelperPosesAll hands every batch to
  // the helper (any size, any core count) and lets the caller go on only once the helper has
  // posed it all, so the helper's poses are the ones read.
  enum class Mode { Normal, Off, HelperPosesAll };
  static void SetModeForTests(Mode mode);
  // Poses the helper worked out in the last batch.
  static size_t LastHelperPoses();

  // The thread and its batch (skeleton_pose_ahead.cpp).
  struct Helper;
};

}  // namespace engine
