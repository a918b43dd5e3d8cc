#include "engine/sdl/sdl_headless.h"

#include <SDL.h>

namespace engine {

void ConfigureHeadless() {
  // The environment is what SDL reads at SDL_Init; the hints cover an SDL that is already
  // loaded but not yet initialised.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

}  // namespace engine
