#pragma once
namespace Master {
// Registers the component types of the boot and the player (UserLoginObj, SPlayerComponent,
// sdk::Loom), so scenes and the driver can name them.
void RegisterPlayerComponents();
}  // namespace Master
