#pragma once
// Styles and states shared by the two plant shots, BulletBase and BulletMove.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {
enum class BulletStyle : int32_t { Basic = 0, Link = 1, Canon = 2, Laze = 3 };
// Advanture is part of the model but never entered.
enum class StateBullet : int32_t { None = 0, Active = 1, Advanture = 2 };
}  // namespace battle
BW_ENUM_NAMES(battle::BulletStyle, {battle::BulletStyle::Basic, "Basic"},
              {battle::BulletStyle::Link, "Link"}, {battle::BulletStyle::Canon, "Canon"},
              {battle::BulletStyle::Laze, "Laze"});
BW_ENUM_NAMES(battle::StateBullet, {battle::StateBullet::None, "None"},
              {battle::StateBullet::Active, "Active"},
              {battle::StateBullet::Advanture, "Advanture"});
