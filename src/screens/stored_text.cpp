/*
 * Looks the label up again on each Refresh; when there is none it logs the object's name and
 * leaves the store unread.
 */
#include "screens/stored_text.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui_text.h"

namespace screens {

void StoredText::Refresh() {
  auto* label = gameObject()->GetComponent<engine::Text>();
  if (!label) {
    engine::Debug::LogError("StoredText \"" + gameObject()->name + "\": no Text on the object");
    return;
  }
  label->text = engine::PlayerPrefs::GetString(key, fallback);
}

}  // namespace screens
