#pragma once
// The Sandbox scene's own behaviours: a small showcase of the engine (falling shapes that
// collide through triggers, a figure cycling its animations, a drag target).
namespace app {
void RegisterSandboxComponents();
}  // namespace app
