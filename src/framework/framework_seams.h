#pragma once
// Fills the hooks that the player (SPlayerSeams) and the dialog layer (SDialog, SNameTree,
// BigTips) leave for this layer: the tween capacity, the X-tween step, UI packages by name,
// the audio and vibration managers on the "SPlayer" host, language observation and texts,
// tw runners, and the top UI layer for effects and the language test button. The app calls it
// once before the boot scene loads; the web pay manager, a layer above, is added after the
// two managers by whoever composes addHostComponents.
namespace engine {
class GameObject;
}

namespace Master {

void InstallFrameworkSeams();
// SAudioManager then SVibrationManager, on the host (what addHostComponents starts with).
void AddAudioAndVibration(engine::GameObject& host);

}  // namespace Master
