/*
 * Checks two small framework pieces. MultiLangue looks its key up in the stored preferences and
 * writes the text found into the Text component beside it, leaving that text alone when the key is
 * missing. ReflectionUtils lists the registered component types that derive from a named base.
 */
#include "framework/multi_langue.h"

#include <gtest/gtest.h>

#include "engine/prefs_store.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "framework/framework_components.h"
#include "framework/reflection_utils.h"

namespace Master {
namespace {

TEST(MultiLangue, ShowsTheStoredTextOrKeepsItsOwn) {
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetString("Lock Text", "Đã khóa");
  engine::World world;
  auto* stored = world.CreateObject("a")->AddComponent<engine::Text>();
  stored->text = "Locked";
  stored->gameObject()->AddComponent<MultiLangue>()->KeyLangue = "Lock Text";
  auto* missing = world.CreateObject("b")->AddComponent<engine::Text>();
  missing->text = "Authored";
  missing->gameObject()->AddComponent<MultiLangue>()->KeyLangue = "No such key";
  // The components do their lookup on the first tick, which is why the key can still be set after
  // AddComponent.
  world.Tick(1.0f / 60);
  EXPECT_EQ(stored->text, "Đã khóa");
  EXPECT_EQ(missing->text, "Authored");
  engine::PlayerPrefs::DeleteAll();
}

TEST(ReflectionUtils, FindsTheRegisteredTypesOfABase) {
  // The lookup knows registered types only, so registration has to come first.
  RegisterFrameworkComponents();
  const auto components = ReflectionUtils::GetSubClassName("Component");
  EXPECT_NE(std::find(components.begin(), components.end(), "SAudioManager"), components.end());
  EXPECT_NE(std::find(components.begin(), components.end(), "MultiLangue"), components.end());
  EXPECT_TRUE(ReflectionUtils::GetSubClassName("SAudioManager").empty()) << "nothing derives from it";
}

}  // namespace
}  // namespace Master
