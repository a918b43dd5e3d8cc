/*
 * Copies the stored string into the text element beside it once, at start; a value of another type
 * is ignored.
 */
#include "framework/multi_langue.h"

#include "engine/prefs_store.h"
#include "engine/ui_text.h"

namespace Master {

void MultiLangue::Start() {
  auto* label = GetComponent<engine::Text>();
  if (!label || KeyLangue.empty() || engine::PlayerPrefs::Type(KeyLangue) != engine::PrefType::String) return;
  label->text = engine::PlayerPrefs::GetString(KeyLangue);
}

}  // namespace Master
