/*
 * Moves both clocks by one frame's length, the scaled one through the time scale in force at that
 * moment.
 */
#include "engine/time.h"

namespace engine {

void Time::BeginFrame(float unscaledDt) {
  if (unscaledDt < 0) unscaledDt = 0;
  unscaledDelta_ = unscaledDt;
  delta_ = unscaledDt * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDt;
  ++frameCount_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  time_ = unscaledTime_ = 0;
  frameCount_ = 0;
  timeScale_ = 1;
}

}  // namespace engine
