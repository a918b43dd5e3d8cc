#pragma once
// BlueRoseGunner: a burst of four shots 0.04 s apart.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class BlueRoseGunner : public BasePlant {
  BW_COMPONENT(BlueRoseGunner, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;  // shot template
  engine::TemplateRef softMuzzle;    // muzzle flash, an area effect

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &BlueRoseGunner::BulletPrefab);
    b.Field("softMuzzle", &BlueRoseGunner::softMuzzle);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
};

}  // namespace battle
