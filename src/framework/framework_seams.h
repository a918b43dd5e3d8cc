#pragma once
// Fills the player's start-up and frame hooks (SPlayerSeams) with this layer's pieces: the
// tween capacity, the X-tween step, UI packages by name, and the audio and vibration managers
// on the "SPlayer" host. The app calls it once before the boot scene loads; the web pay
// manager, a layer above, is added after these two by whoever composes addHostComponents.
namespace engine {
class GameObject;
}

namespace Master {

void InstallFrameworkSeams();
// SAudioManager then SVibrationManager, on the host (what addHostComponents starts with).
void AddAudioAndVibration(engine::GameObject& host);

}  // namespace Master
