#pragma once
// BellDualGunner: two muzzles, the second 0.05 s after the first.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class BellDualGunner : public BasePlant {
  BW_COMPONENT(BellDualGunner, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;  // shot template
  engine::TemplateRef softMuzzle;    // muzzle flash, an area effect
  engine::Handle<engine::GameObject> shoot1;
  engine::Handle<engine::GameObject> shoot2;

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &BellDualGunner::BulletPrefab);
    b.Field("softMuzzle", &BellDualGunner::softMuzzle);
    b.Field("shoot1", &BellDualGunner::shoot1);
    b.Field("shoot2", &BellDualGunner::shoot2);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
};

}  // namespace battle
