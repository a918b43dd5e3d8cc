#pragma once
namespace Master {
// Registers the component types of the framework's assets, audio, language and screen
// helpers (SAudioManager, SVibrationManager, SceneHelper, SCameraAdjust,
// SFieldOfViewSyncScale, MultiLangue) and the tween engine's driver, so scenes and the
// driver can name them.
void RegisterFrameworkComponents();
}  // namespace Master
