#include "battle/end_game.h"

namespace battle {

void EndGame::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}

}  // namespace battle
