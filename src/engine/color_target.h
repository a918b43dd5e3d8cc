#pragma once
// Anything with a tint that animation clips may drive (sprites, UI graphics, figures).
#include "engine/math.h"

namespace engine {

class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetTint() const = 0;
  virtual void SetTint(Color tint) = 0;
};

}  // namespace engine
