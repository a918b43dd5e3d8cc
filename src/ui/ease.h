#pragma once
// The standard easing curves by name: each maps t in 0..1 to the eased progress, with
// f(0) = 0 and f(1) = 1 (back and elastic overshoot in between).
#include <string_view>

namespace ui {

enum class EaseType {
  Linear,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BackIn,
  BackOut,
  BackInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
};

float Evaluate(EaseType ease, float t);
// "Linear", "BounceOut", ... ; false for an unknown name.
bool ParseEase(std::string_view name, EaseType& out);

}  // namespace ui
