#pragma once
namespace engine {
// Registers every component type the engine itself provides, so content can name them.
void RegisterEngineComponents();
}  // namespace engine
