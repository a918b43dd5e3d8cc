#pragma once
// RoseGunner: standard shot.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class RoseGunner : public BasePlant {
  BW_COMPONENT(RoseGunner, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;  // shot template
  engine::TemplateRef softMuzzle;    // muzzle flash, an area effect

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &RoseGunner::BulletPrefab);
    b.Field("softMuzzle", &RoseGunner::softMuzzle);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
};

}  // namespace battle
