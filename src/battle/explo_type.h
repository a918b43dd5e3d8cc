#pragma once
// How an area effect (BulletAutoDestroy, MonterAttack) picks what it hurts: Single and
// MutilRow hurt their own row only, MutilAll every row, Posion ticks on monsters, Normal
// hurts nothing.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {
enum class ExploType : int32_t { Normal = 0, Single = 1, MutilRow = 2, MutilAll = 3, Posion = 4 };
}  // namespace battle
BW_ENUM_NAMES(battle::ExploType, {battle::ExploType::Normal, "Normal"},
              {battle::ExploType::Single, "Single"}, {battle::ExploType::MutilRow, "MutilRow"},
              {battle::ExploType::MutilAll, "MutilAll"}, {battle::ExploType::Posion, "Posion"});
