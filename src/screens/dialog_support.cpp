/*
 * The helpers find what they need by lookup at the time of the call: an Animator on the panel, the
 * battle through its instance handle, a label through its child position. SetShowFlag and Battle
 * log a failed lookup with the caller's name, while the gold labels skip it silently.
 */
#include "screens/dialog_support.h"

#include "battle/game_manager.h"
#include "battle/game_sound.h"
#include "battle/prefs_keys.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui_text.h"

namespace screens {

void SetShowFlag(engine::GameObject* panel, bool show, std::string_view who) {
  if (!panel) {
    engine::Debug::LogError(std::string(who) + ": panel not set");
    return;
  }
  auto* animator = panel->GetComponent<engine::Animator>();
  if (!animator) {
    engine::Debug::LogError(std::string(who) + ": \"" + panel->name + "\" has no Animator");
    return;
  }
  animator->SetBool("show", show);
}

void ButtonHook() {
  battle::GameSoundPlayer::ButtonPress();
}

battle::GameManager* Battle(std::string_view who) {
  battle::GameManager* battle = battle::GameManager::instance.Get();
  if (!battle) engine::Debug::LogError(std::string(who) + ": no battle in this scene");
  return battle;
}

std::string GoldLabel(int32_t amount) {
  return std::to_string(amount) + " " +
         engine::PlayerPrefs::GetString(battle::prefs::kDialogGold, "");
}

namespace {

void ShowLabel(engine::GameObject* content, size_t child, int32_t amount) {
  // A content object with only one child shows just the earned gold.
  if (!content || child >= content->childCount()) return;
  engine::GameObject* line = content->GetChild(child);
  auto* text = line->GetComponent<engine::Text>();
  // The text may sit on the line itself or below it, inactive objects included.
  if (!text) text = line->GetComponentInChildren<engine::Text>(true);
  if (text) text->text = GoldLabel(amount);
}

}  // namespace

void ShowGold(engine::GameObject* content, int32_t earned, int32_t total) {
  ShowLabel(content, 0, earned);
  ShowLabel(content, 1, total);
}

void CountOneGold(int32_t& earned, int32_t& total, engine::GameObject* content) {
  // The sum stays the same: 3 and 10 become 2 and 11. Zero is not checked here, so the caller
  // stops the loop.
  --earned;
  ++total;
  ShowGold(content, earned, total);
}

}  // namespace screens
