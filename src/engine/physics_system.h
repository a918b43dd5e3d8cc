#pragma once
// Placeholder until the collider layer lands.
namespace engine {
class PhysicsSystem {
 public:
  void Step() {}
};
}  // namespace engine
