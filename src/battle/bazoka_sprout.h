#pragma once
// BazokaSprout: standard shot, active 2 s after placement.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class BazokaSprout : public BasePlant {
  BW_COMPONENT(BazokaSprout, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;  // shot template
  engine::TemplateRef softMuzzle;    // muzzle flash, an area effect

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &BazokaSprout::BulletPrefab);
    b.Field("softMuzzle", &BazokaSprout::softMuzzle);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
  float StartDelay() const override;
};

}  // namespace battle
