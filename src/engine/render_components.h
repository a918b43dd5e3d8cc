#pragma once
// Wiring of the render model into the rest of the engine, for the app to call at start-up.

namespace engine {

// Registers Camera, Canvas, UIRect, Image, Text, SpriteRenderer, MeshRenderer and
// ParticleSystem with the type registry, so content and the driver can name them.
void RegisterRenderComponents();

// Points pointer input at the render model: screen/world mapping through Camera::main()
// (screen and world coincide while there is no camera) and UI picking through RaycastUi.
void ConnectRenderToInput();

}  // namespace engine
