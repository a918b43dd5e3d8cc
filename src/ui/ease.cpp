/*
 * Computes eased progress from a curve and a time, and turns curve names into enum values.
 * Evaluate settles both ends first, then picks a formula; the power and bounce families share
 * small helpers, with the in and in-out forms of a bounce derived from its out form. Nothing here
 * keeps state, so calls are independent.
 */
#include "ui/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ui {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InOf(int n, float t) {
  return Pow(t, n);
}
// The in curve turned half a circle: for n = 2, t = 0.25 gives 1 - 0.5625 = 0.4375.
float OutOf(int n, float t) {
  return 1 - Pow(1 - t, n);
}
float InOutOf(int n, float t) {
  return t < 0.5f ? Pow(2 * t, n) / 2 : 1 - Pow(2 - 2 * t, n) / 2;
}
}  // namespace

float Evaluate(EaseType e, float t) {
  // Needed for exact ends as well as for range: the ExpoIn formula alone would give 2^-10, about
  // 0.001, at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case EaseType::Linear:
      return t;
    case EaseType::SineIn:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::SineOut:
      return std::sin(t * kPi / 2);
    case EaseType::SineInOut:
      return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::QuadIn:
      return InOf(2, t);
    case EaseType::QuadOut:
      return OutOf(2, t);
    case EaseType::QuadInOut:
      return InOutOf(2, t);
    case EaseType::CubicIn:
      return InOf(3, t);
    case EaseType::CubicOut:
      return OutOf(3, t);
    case EaseType::CubicInOut:
      return InOutOf(3, t);
    case EaseType::QuartIn:
      return InOf(4, t);
    case EaseType::QuartOut:
      return OutOf(4, t);
    case EaseType::QuartInOut:
      return InOutOf(4, t);
    case EaseType::QuintIn:
      return InOf(5, t);
    case EaseType::QuintOut:
      return OutOf(5, t);
    case EaseType::QuintInOut:
      return InOutOf(5, t);
    case EaseType::ExpoIn:
      return std::pow(2.0f, 10 * t - 10);
    case EaseType::ExpoOut:
      return 1 - std::pow(2.0f, -10 * t);
    case EaseType::ExpoInOut:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseType::CircIn:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::CircOut:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::CircInOut:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case EaseType::ElasticIn:
      // The sine repeats every 0.3 of t, and the 10.75 offset puts it at -1 when t = 1, so the
      // curve lands on 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case EaseType::ElasticOut:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case EaseType::ElasticInOut: {
      // One swing takes 4.5 units of 20t, or 0.225 of t. At t = 0.5 the sine is -1, so both halves
      // give 0.5.
      const float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case EaseType::BackIn:
      // Dips to about -0.1 near t = 0.42 before rising, so callers must accept values outside
      // 0..1.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case EaseType::BackOut: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case EaseType::BackInOut: {
      // Each half is scaled to half height, so the larger factor keeps the overshoot near 0.1.
      const float c = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case EaseType::BounceIn:
      return 1 - BounceOut(1 - t);
    case EaseType::BounceOut:
      return BounceOut(t);
    case EaseType::BounceInOut:
      // At t = 0.25 this is (1 - BounceOut(0.5)) / 2, about 0.117.
      return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no named enumerator, which then eases linearly.
  return t;
}

// The match is exact and case-sensitive. On a miss out is left untouched, so a caller can preset
// its fallback.
bool ParseEase(std::string_view name, EaseType& out) {
  // The size must grow with the enum: one entry too many does not compile, but a curve left out
  // here merely cannot be found by name.
  static constexpr std::array<std::pair<std::string_view, EaseType>, 31> kNames{{
      {"Linear", EaseType::Linear},
      {"SineIn", EaseType::SineIn},
      {"SineOut", EaseType::SineOut},
      {"SineInOut", EaseType::SineInOut},
      {"QuadIn", EaseType::QuadIn},
      {"QuadOut", EaseType::QuadOut},
      {"QuadInOut", EaseType::QuadInOut},
      {"CubicIn", EaseType::CubicIn},
      {"CubicOut", EaseType::CubicOut},
      {"CubicInOut", EaseType::CubicInOut},
      {"QuartIn", EaseType::QuartIn},
      {"QuartOut", EaseType::QuartOut},
      {"QuartInOut", EaseType::QuartInOut},
      {"QuintIn", EaseType::QuintIn},
      {"QuintOut", EaseType::QuintOut},
      {"QuintInOut", EaseType::QuintInOut},
      {"ExpoIn", EaseType::ExpoIn},
      {"ExpoOut", EaseType::ExpoOut},
      {"ExpoInOut", EaseType::ExpoInOut},
      {"CircIn", EaseType::CircIn},
      {"CircOut", EaseType::CircOut},
      {"CircInOut", EaseType::CircInOut},
      {"ElasticIn", EaseType::ElasticIn},
      {"ElasticOut", EaseType::ElasticOut},
      {"ElasticInOut", EaseType::ElasticInOut},
      {"BackIn", EaseType::BackIn},
      {"BackOut", EaseType::BackOut},
      {"BackInOut", EaseType::BackInOut},
      {"BounceIn", EaseType::BounceIn},
      {"BounceOut", EaseType::BounceOut},
      {"BounceInOut", EaseType::BounceInOut},
  }};
  for (auto& [n, e] : kNames)
    if (n == name) {
      out = e;
      return true;
    }
  return false;
}

}  // namespace ui
