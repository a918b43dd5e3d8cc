#pragma once
// SkillItemDrag: on a magic item's drag marker; tracks the accepted objects it overlaps.

#include <cstdint>
#include <vector>

#include "engine/reflect.h"

namespace battle {

class SkillItemDrag : public ::engine::Component {
  BW_COMPONENT(SkillItemDrag, ::engine::Component)
 public:
  engine::Handle<engine::GameObject> targetObject;
  std::vector<engine::Handle<engine::GameObject>>
      tempsObject;  // accepted objects overlapped, in order of entry
  int32_t id = 0;
  int32_t row = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("targetObject", &SkillItemDrag::targetObject);
    b.Field("tempsObject", &SkillItemDrag::tempsObject);
    b.Field("id", &SkillItemDrag::id);
    b.Field("row", &SkillItemDrag::row);
  }

  // The physics layer this item's id acts on.
  int32_t AcceptedLayer() const;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace battle
