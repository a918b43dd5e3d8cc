#include "battle/hub_manager.h"

#include <string>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/ui_text.h"

namespace battle {

namespace {

// The counter's number label (child 0 of EnegyBar) and its animator; both may be missing
// from a half-built HUD, which is logged and otherwise ignored.
void ShowCount(const engine::Handle<engine::GameObject>& bar, int32_t value,
               const std::string& trigger) {
  engine::GameObject* counter = bar.Get();
  if (!counter) {
    engine::Debug::LogError("HubManager: EnegyBar is not set");
    return;
  }
  engine::Text* label =
      counter->childCount() > 0 ? counter->GetChild(0)->GetComponent<engine::Text>() : nullptr;
  if (label)
    label->text = std::to_string(value);
  else
    engine::Debug::LogError("HubManager: EnegyBar has no number label as its first child");
  if (auto* animator = counter->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

void HubManager::UpdateEnegyBar(int32_t value) {
  ShowCount(EnegyBar, value, "add");
}

void HubManager::SubEnegy(int32_t value) {
  ShowCount(EnegyBar, value, "remove");
}

}  // namespace battle
