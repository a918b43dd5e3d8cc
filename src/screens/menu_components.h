#pragma once
// Registration of the menu screens' component types, and the small pieces they share.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace screens {

// Registers the component types of the home, level select, shop and settings screens (their
// StoredText captions included, and the payment layer's WebPayManager), so templates and
// scenes can name them.
void RegisterMenuComponents();

// The label of a parent's child (on the child itself or below it), or nullptr. Inactive
// objects count: panels keep their labels up to date while hidden.
engine::Text* ChildText(engine::GameObject* parent, size_t child);

// a + b, held at the int32 limits (gold read back from the store can be anything).
int32_t SaturatingAdd(int32_t a, int32_t b);

// Loads a scene at the end of the frame; an unknown scene is logged naming the caller.
void LoadMenuScene(std::string_view scene, std::string_view who);

}  // namespace screens
