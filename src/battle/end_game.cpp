/*
 * Removes a monster that reaches this trigger area and reports the defeat to the GameManager;
 * colliders outside the Monsters layer are ignored.
 */
#include "battle/end_game.h"

#include "battle/game_manager.h"
#include "engine/collider.h"
#include "engine/layers.h"
#include "engine/world.h"

namespace battle {

void EndGame::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* owner = other.gameObject();
  if (!owner || owner->layer != engine::LayerMask::NameToLayer("Monsters")) return;
  engine::Destroy(owner);
  if (auto* manager = GameManager::instance.Get()) manager->DefeadtedGame();
}

}  // namespace battle
