#pragma once
// HubManager: the HUD's sun counter.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class HubManager : public ::engine::Component {
  BW_COMPONENT(HubManager, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> EnegyBar;  // child 0 is the number label; carries an Animator

  template <class B>
  static void Describe(B& b) {
    b.Field("EnegyBar", &HubManager::EnegyBar);
    b.Method("UpdateEnegyBar", &HubManager::UpdateEnegyBar);
    b.Method("SubEnegy", &HubManager::SubEnegy);
  }

  void UpdateEnegyBar(int32_t value);
  void SubEnegy(int32_t value);
};

}  // namespace battle
