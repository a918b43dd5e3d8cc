#pragma once
// LevelItem: one level button of the level select. Locked buttons stay as authored; an
// unlocked one shows its `unlock` child with the level number.

#include <cstdint>

#include "engine/reflect.h"

namespace screens {

class LevelItem : public ::engine::Component {
  BW_COMPONENT(LevelItem, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> unlock;  // shown when playable; child 0 holds the number
  int32_t id = 0;                             // level position

  template <class B>
  static void Describe(B& b) {
    b.Field("unlock", &LevelItem::unlock);
    b.Field("id", &LevelItem::id);
    b.Method("InitItem", &LevelItem::InitItem);
    b.Method("SetUnlock", &LevelItem::SetUnlock);
  }

  // Stores the position and shows it as the number position + 1.
  void InitItem(int32_t levelId);
  void SetUnlock();
};

}  // namespace screens
