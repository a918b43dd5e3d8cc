#pragma once
// SunShine: makes sun instead of shooting; two suns under the power buff.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class SunShine : public BasePlant {
  BW_COMPONENT(SunShine, BasePlant)
 public:
  engine::TemplateRef sunPrefab;
  engine::Handle<engine::GameObject> effect;  // glow
  float timeBulletPecent = 0.6f;

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("sunPrefab", &SunShine::sunPrefab);
    b.Field("effect", &SunShine::effect);
    b.Field("timeBulletPecent", &SunShine::timeBulletPecent);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task AttackAnimation() override;
  engine::Task Shoot() override;

  float BulletFraction() const override;
  float StartDelay() const override;
  bool SightTest() override;
  void Start() override;
  void Update() override;
};

}  // namespace battle
