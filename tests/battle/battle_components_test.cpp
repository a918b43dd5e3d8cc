/*
 * Checks that registering the battle components makes GameManager findable by name.
 */
#include "battle/battle_components.h"

#include <gtest/gtest.h>

#include "engine/reflect.h"

TEST(BattleComponents, RegistersTheBattleTypes) {
  battle::RegisterBattleComponents();
  EXPECT_NE(engine::TypeRegistry::Find("GameManager"), nullptr);
}
