#pragma once
// PlayButton: a pressable object that sends "PlayClick" to MainUI when a press on it is
// released over it.

#include "engine/reflect.h"

namespace screens {

class PlayButton : public ::engine::Component {
  BW_COMPONENT(PlayButton, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> MainUI;

  template <class B>
  static void Describe(B& b) {
    b.Field("MainUI", &PlayButton::MainUI);
  }

  bool WantsPointer() const override { return true; }
  // Delivered only when press and release were both on this object.
  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace screens
