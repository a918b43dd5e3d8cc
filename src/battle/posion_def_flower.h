#pragma once
// PosionDefFlower: lobs a shot that falls where the remembered target will be.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class PosionDefFlower : public BasePlant {
  BW_COMPONENT(PosionDefFlower, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;           // shot template
  engine::TemplateRef softMuzzle;             // muzzle flash, an area effect
  engine::Handle<engine::GameObject> Expo;    // muzzle point
  engine::Handle<engine::GameObject> target;  // remembered by the sight test

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &PosionDefFlower::BulletPrefab);
    b.Field("softMuzzle", &PosionDefFlower::softMuzzle);
    b.Field("Expo", &PosionDefFlower::Expo);
    b.Field("target", &PosionDefFlower::target);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
  bool SightTest() override;
};

}  // namespace battle
