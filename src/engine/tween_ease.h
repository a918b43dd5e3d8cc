#pragma once
// Ease curves of the tween engine: each maps a normalised time t in [0, 1] to an eased
// progress, with f(0) = 0 and f(1) = 1 exactly (the back and elastic curves overshoot in
// between). The curves are the standard Penner ones.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Every ease, in declaration order (tests walk them).
inline constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,  Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,   Ease::InOutCirc,  Ease::InBack,      Ease::OutBack,    Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The eased progress at t; t outside [0, 1] is clamped.
float EaseEvaluate(Ease ease, float t);

// "Linear", "OutQuart", ... (the names authored content uses).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
