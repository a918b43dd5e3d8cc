/*
 * Sets the source's mute once, at Start, from the stored sound switch; with no stored value the
 * switch counts as on.
 */
#include "screens/sound_fx.h"

#include "battle/prefs_keys.h"
#include "engine/audio.h"
#include "engine/prefs_store.h"

namespace screens {

void SoundFX::Start() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->SetMute(engine::PlayerPrefs::GetInt(battle::prefs::kSound, battle::prefs::kSwitchOn) !=
                  battle::prefs::kSwitchOn);
}

}  // namespace screens
