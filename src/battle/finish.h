#pragma once
// Finish: quits the application 2 s after its first frame.

#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class Finish : public ::engine::Component {
  BW_COMPONENT(Finish, ::engine::Component)
 public:
  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task QuitLater();

  void Start() override;
};

}  // namespace battle
