#pragma once
// The battle's view of its pause, victory and defeat dialogs (screens::Pause, Victory,
// Defeated): GameManager finds this interface on the dialog object, so battle code does not
// depend on the screens module.

#include <cstdint>

namespace battle {

class BattleDialog {
 public:
  virtual ~BattleDialog() = default;
  // Shows the gold earned in this battle and the saved total, and starts the count-up.
  virtual void Init(int32_t goldDrop, int32_t goldTotal) = 0;
};

}  // namespace battle
