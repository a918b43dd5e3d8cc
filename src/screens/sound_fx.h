#pragma once
// SoundFX: mutes the object's audio source when sound effects are off.

#include "engine/reflect.h"

namespace screens {

class SoundFX : public ::engine::Component {
  BW_COMPONENT(SoundFX, ::engine::Component)
 public:
  void Start() override;
};

}  // namespace screens
