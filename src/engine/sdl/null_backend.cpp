/*
 * Reports the screen's size as it is at each call.
 */
#include "engine/sdl/null_backend.h"

#include "engine/render_screen.h"

namespace engine {

Vec2 NullBackend::DesignSize() const {
  return Screen::size();
}

}  // namespace engine
