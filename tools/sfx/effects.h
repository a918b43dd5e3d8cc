#pragma once
// The sound effects' recipes: each draws its sound into a buffer already sized to the clip.
#include <string>
#include <vector>

#include "sfx/synth.h"

namespace sfx {

struct EffectRecipe {
  std::string name;
  double seconds;
  double peak;
  void (*draw)(Buffer& out, Rng& rng);
};

const std::vector<EffectRecipe>& EffectRecipes();

}  // namespace sfx
