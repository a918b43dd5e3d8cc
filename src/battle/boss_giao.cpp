#include "battle/boss_giao.h"

namespace battle {}  // namespace battle
