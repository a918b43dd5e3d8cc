#include "battle/effect_dame.h"

namespace battle {}  // namespace battle
