// SDL2 backend: filled in with the window renderer.
namespace engine::sdl {}
