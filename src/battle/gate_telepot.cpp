#include "battle/gate_telepot.h"

#include "battle/body.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/monter_hits.h"
#include "battle/seld.h"
#include "battle/weapon.h"
#include "engine/collider.h"

namespace battle {

void GateTelepot::OnTriggerEnter2D(engine::Collider2D& other) {
  if (type != GateType::In) return;
  GateTelepot* exit = gateOut.Get();
  if (!exit) return;
  const auto* area = GetComponent<BulletAutoDestroy>();
  engine::GameObject* entering = other.gameObject();
  if (!area || !OnLayer(entering, kMonstersLayer) || !InRow(entering, area->row)) return;
  // A body part's collider carries its monster through, not the part alone.
  engine::GameObject* monster = entering;
  if (entering->GetComponent<Body>() || entering->GetComponent<Seld>() ||
      entering->GetComponent<Weapon>())
    if (engine::GameObject* owner = Grandparent(entering)) monster = owner;
  // It comes out of the exit gate, which the pair opened 3 units further left in the same
  // lane: it stays in its lane, only x changes.
  engine::Vec3 at = monster->position();
  at.x = exit->gameObject()->position().x;
  monster->SetPosition(at);
}

}  // namespace battle
