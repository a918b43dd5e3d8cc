#pragma once
// ImageShake: fires the Animator trigger "shake" every 2 to 6 s.

#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace screens {

class ImageShake : public ::engine::Component {
  BW_COMPONENT(ImageShake, ::engine::Component)
 public:
  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shake();

  void Start() override;
};

}  // namespace screens
