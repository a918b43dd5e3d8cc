#pragma once
// BladeLeaf: two slashes, the second 0.5 s after the first.

#include "battle/base_plant.h"
#include "engine/reflect.h"

namespace battle {

class BladeLeaf : public BasePlant {
  BW_COMPONENT(BladeLeaf, BasePlant)
 public:
  engine::TemplateRef BulletPrefab;    // first slash
  engine::TemplateRef BulletPrefabUp;  // second slash

  template <class B>
  static void Describe(B& b) {
    BasePlant::Describe(b);
    b.Field("BulletPrefab", &BladeLeaf::BulletPrefab);
    b.Field("BulletPrefabUp", &BladeLeaf::BulletPrefabUp);
    b.Message("DeadthState", &BasePlant::DeadthState);
    b.Message("RebonState", &BasePlant::RebonState);
  }

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Shoot() override;

  float BulletFraction() const override;
};

}  // namespace battle
