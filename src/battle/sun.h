#pragma once
// Sun: the sun pickup, falling from the sky or made by a sun plant; touching it gives 50 sun.

#include <cstdint>
#include <vector>

#include "battle/pickup.h"
#include "engine/reflect.h"

namespace battle {

class Sun : public Pickup {
  BW_COMPONENT(Sun, Pickup)
 public:
  template <class B>
  static void Describe(B& b) {
    Pickup::Describe(b);
    b.Method("Init", &Sun::Init);
  }

  Sun();
  ~Sun() override;
  Sun(const Sun&) = delete;
  Sun& operator=(const Sun&) = delete;

  // Every sun in existence, in any world or none, in no particular order: lets a caller that
  // looks for suns skip the walk of a scene that has none it would take.
  static const std::vector<Sun*>& Living();

  void Init(int32_t kind, int32_t lane, float x, float y);
  void Collect();

  void Update() override;
  bool WantsPointer() const override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace battle
