#pragma once
// Pieces shared by the battle dialogs and the loadout panel: the "show" flag that opens and
// closes a panel, the button-press hook, the way back to the battle, and the gold labels.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace battle {
class GameManager;
}

namespace screens {

// The count-up starts this long after a dialog opens, in real time, so it also runs while
// the battle is paused; then one unit moves per step (in practice once per frame).
inline constexpr double kCountUpDelay = 1.0;
inline constexpr double kCountUpStep = 0.001;

// Sets the Animator flag "show" of a panel; a missing panel or animator is logged.
void SetShowFlag(engine::GameObject* panel, bool show, std::string_view who);
// The button-press hook of the sound manager (it plays nothing).
void ButtonHook();
// The battle of this scene; logs an error naming the caller when there is none.
battle::GameManager* Battle(std::string_view who);
// "<amount> <Dialog Gold text>".
std::string GoldLabel(int32_t amount);
// Child 0 of the dialog's content shows the gold earned, child 1 the total.
void ShowGold(engine::GameObject* content, int32_t earned, int32_t total);
// One step of the count-up: a unit of the earned gold moves into the total.
void CountOneGold(int32_t& earned, int32_t& total, engine::GameObject* content);

}  // namespace screens
