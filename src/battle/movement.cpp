#include "battle/movement.h"

namespace battle {

void Movement::SetBasicSpeed(float /*value*/) {}

void Movement::SetIsMove(bool /*value*/) {}

float Movement::Speed() const {
  return speed;
}

void Movement::SetSpeed(float value) {
  speed = value;
}

float Movement::MinY() const {
  return minY;
}

void Movement::SetMinY(float value) {
  minY = value;
}

void Movement::Update() {}

}  // namespace battle
