/*
 * RegisterMenuComponents makes the menu types known to the type registry, which has to happen
 * before a scene or template naming them is loaded. The other functions are stateless helpers the
 * screens call for labels, gold sums and scene changes.
 */
#include "screens/menu_components.h"

#include <limits>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_manager.h"
#include "engine/ui_text.h"
#include "payment/web_pay_manager.h"
#include "screens/exit_dialog.h"
#include "screens/home_manager.h"
#include "screens/level_item.h"
#include "screens/level_manager.h"
#include "screens/play_button.h"
#include "screens/popup.h"
#include "screens/setting.h"
#include "screens/shop.h"
#include "screens/shop_gold_item.h"
#include "screens/shop_item.h"
#include "screens/stored_text.h"

namespace screens {

void RegisterMenuComponents() {
  engine::TypeRegistry::Register<HomeManager>();
  engine::TypeRegistry::Register<LevelManager>();
  engine::TypeRegistry::Register<LevelItem>();
  engine::TypeRegistry::Register<PlayButton>();
  engine::TypeRegistry::Register<ExitDialog>();
  engine::TypeRegistry::Register<Popup>();
  engine::TypeRegistry::Register<Shop>();
  engine::TypeRegistry::Register<ShopItem>();
  engine::TypeRegistry::Register<ShopGoldItem>();
  engine::TypeRegistry::Register<Setting>();
  engine::TypeRegistry::Register<StoredText>();
  engine::TypeRegistry::Register<payment::WebPayManager>();
}

engine::Text* ChildText(engine::GameObject* parent, size_t child) {
  // Callers get nullptr for a missing parent, a child position past the end or a child without
  // text, and must test for it.
  if (!parent || child >= parent->childCount()) return nullptr;
  engine::GameObject* line = parent->GetChild(child);
  if (auto* text = line->GetComponent<engine::Text>()) return text;
  return line->GetComponentInChildren<engine::Text>(true);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Widening one operand makes the whole addition 64-bit, so it cannot overflow. 2147483600 + 100
  // gives 2147483700, which is above the limit and returns 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void LoadMenuScene(std::string_view scene, std::string_view who) {
  // On failure the current scene stays and the caller carries on.
  if (!engine::SceneManager::LoadScene(scene))
    engine::Debug::LogError(std::string(who) + ": no scene named \"" + std::string(scene) + "\"");
}

}  // namespace screens
