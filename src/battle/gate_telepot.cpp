#include "battle/gate_telepot.h"

#include "battle/body.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/monter_hits.h"
#include "battle/seld.h"
#include "battle/weapon.h"
#include "engine/collider.h"

namespace battle {

namespace {
// How far past the exit gate a monster comes out, in world units to the left.
constexpr float kExitOffset = 3;
}  // namespace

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
  // It stays in its lane: only x changes.
  engine::Vec3 at = monster->position();
  at.x = exit->gameObject()->position().x - kExitOffset;
  monster->SetPosition(at);
}

}  // namespace battle
