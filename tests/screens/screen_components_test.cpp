/*
 * Registers the screen types and checks that one is found by name.
 */
#include "screens/screen_components.h"

#include <gtest/gtest.h>

#include "engine/reflect.h"

TEST(ScreenComponents, RegistersTheScreenTypes) {
  screens::RegisterScreenComponents();
  EXPECT_NE(engine::TypeRegistry::Find("PlantAndSkill"), nullptr);
}
