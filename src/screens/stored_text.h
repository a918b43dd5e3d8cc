#pragma once
// StoredText: a static caption in the player's language. The home screen copies the text
// table into the store at start (battle/seeding.h); this shows the stored text under `key` in the
// label on its own object, or `fallback` while the store has none. Captions are authored
// on panels that open after the home screen woke, so the copy is there when they start.

#include <string>

#include "engine/reflect.h"

namespace screens {

class StoredText : public ::engine::Component {
  BW_COMPONENT(StoredText, ::engine::Component)
 public:
  std::string key;       // a text-table key (content/tables/MutilLangue.json)
  std::string fallback;  // shown when the store holds no text under `key`

  template <class B>
  static void Describe(B& b) {
    b.Field("key", &StoredText::key);
    b.Field("fallback", &StoredText::fallback);
    b.Method("Refresh", &StoredText::Refresh);
  }

  // Rewrites the label from the store; a missing label is logged.
  void Refresh();
  void Start() override { Refresh(); }
};

}  // namespace screens
