#pragma once
// Frame clocks. Scaled time is the game's clock: it stands still at time scale 0, which is
// how a battle pauses. Unscaled time always moves with the frame. Both advance only when the
// main loop runs a frame, so a headless run with a fixed step is exactly reproducible.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup() { return unscaledTime_; }
  static int64_t frameCount() { return frameCount_; }
  static float timeScale() { return timeScale_; }
  // Negative scales are refused (clamped to 0): the game never runs its clock backwards.
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // Called by the main loop at the start of each frame with the real frame length.
  static void BeginFrame(float unscaledDt);
  // Back to the state of a fresh process (tests, a new world).
  static void Reset();

 private:
  static inline float delta_ = 0;
  static inline float unscaledDelta_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline int64_t frameCount_ = 0;
  static inline float timeScale_ = 1;
};

}  // namespace engine
