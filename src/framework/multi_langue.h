#pragma once
// MultiLangue: on a legacy UI text element, shows at start the text the preference store
// holds under KeyLangue (the game's text table copied there per language), keeping the
// authored text when the store has none.
#include <string>

#include "engine/reflect.h"

namespace Master {

class MultiLangue : public engine::Component {
  BW_COMPONENT(MultiLangue, ::engine::Component)
 public:
  std::string KeyLangue;

  template <class B>
  static void Describe(B& b) {
    b.Field("KeyLangue", &MultiLangue::KeyLangue);
  }

  void Start() override;
};

}  // namespace Master
