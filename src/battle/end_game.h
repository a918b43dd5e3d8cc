#pragma once
// EndGame: the area at the left end of the lanes; a monster entering it starts the defeat.

#include "engine/reflect.h"

namespace battle {

class EndGame : public ::engine::Component {
  BW_COMPONENT(EndGame, ::engine::Component)
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace battle
