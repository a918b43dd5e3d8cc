#include "battle/gate_telepot.h"

namespace battle {

void GateTelepot::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
