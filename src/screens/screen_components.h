#pragma once

namespace screens {

// Registers every screen component type, so templates and scenes can name them.
void RegisterScreenComponents();

}  // namespace screens
