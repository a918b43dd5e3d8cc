/*
 * Turns an ease and a time into a progress value, and converts eases to and from names.
 * EaseEvaluate settles the two ends itself and hands only times strictly between 0 and 1 to
 * Evaluate, which picks the formula. The formulas run in double and the result is narrowed to
 * float at the end. The name lookups share one table whose order must match the enum.
 */
#include "engine/tween_ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kEasePi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas that meet at height 1, where n equals d * d. At t = 1 / d the first gives 1, and
// the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1. The added constants are the low points of
// the later arcs.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Expects t within (0, 1): beyond 1 the circular curves would take the root of a negative number.
double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kEasePi / 2);
    case Ease::OutSine: return std::sin(t * kEasePi / 2);
    case Ease::InOutSine: return -(std::cos(kEasePi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The first half is the in curve at 2t, halved, so the power curves carry the factors 2, 4, 8
    // and 16. Both halves give 0.5 at t = 0.5.
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart: return std::pow(t, 4);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case Ease::InQuint: return std::pow(t, 5);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint:
      return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    // The exponential curves reach their ends only asymptotically; the ends are pinned.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    // Negative until t is about 0.63, with its lowest value near -0.1.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5
                 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      if (t <= 0 || t >= 1) return t;
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kEasePi / 3));
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t;
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kEasePi / 3)) + 1;
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t;
      // At t = 0.5 the sine's angle is -1.125 * c = -pi / 2, so both halves meet at 0.5.
      const double c = 2 * kEasePi / 4.5;
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                     : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Two half-size bounces: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// Indexed by enumerator value and paired with kAllEases by position. The assertion below checks
// only the count, so a new ease needs the same place in all three lists.
constexpr std::string_view kNames[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo", "InCirc",     "OutCirc",     "InOutCirc",  "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic",  "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};
static_assert(std::size(kNames) == std::size(kAllEases));

}  // namespace

// NaN also fails the first test and gives 0.
float EaseEvaluate(Ease ease, float t) {
  // The ends are exact for every curve, whatever the rounding of the formulas in between.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return static_cast<float>(Evaluate(ease, t));
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return kAllEases[i];
  return std::nullopt;
}

}  // namespace engine
