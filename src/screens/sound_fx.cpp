#include "screens/sound_fx.h"

namespace screens {

void SoundFX::Start() {}

}  // namespace screens
