#pragma once
// CannonSoul: the row-end cannon; fires once, then stays spent until reloaded.
// It has no death or revive handlers.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class CannonSoul : public BasePlant {
  BW_COMPONENT(CannonSoul, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;  // shot template
  engine::TemplateRef softMuzzle;    // muzzle flash, an area effect
  engine::TemplateRef reloadEffect;
  bool reloaded = false;  // true while spent

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &CannonSoul::BulletPrefab);
    b.Field("softMuzzle", &CannonSoul::softMuzzle);
    b.Field("reloadEffect", &CannonSoul::reloadEffect);
    b.Field("reloaded", &CannonSoul::reloaded);
    b.Method("ReloadCanon", &CannonSoul::ReloadCanon);
  }

  void ReloadCanon();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task AttackAnimation() override;
  engine::Task Shoot() override;
  engine::Task Reload();

  float BulletFraction() const override;
};

}  // namespace battle
