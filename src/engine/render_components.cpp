/*
 * Joins the render model to the type registry and to pointer input. The two functions share no
 * state; the input hooks capture nothing, so they can stay installed while worlds and cameras come
 * and go.
 */
#include "engine/render_components.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/particle_system.h"
#include "engine/reflect.h"
#include "engine/render_mesh_renderer.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_raycast.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"

namespace engine {

void RegisterRenderComponents() {
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<UIRect>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<SpriteRenderer>();
  TypeRegistry::Register<MeshRenderer>();
  TypeRegistry::Register<ParticleSystem>();
}

void ConnectRenderToInput() {
  // The main camera is looked up on every call, so a change of camera needs no new wiring.
  Input::SetScreenToWorld([](Vec2 screen) {
    const Camera* c = Camera::main();
    return c ? c->ScreenToWorldPoint(screen) : screen;
  });
  Input::SetWorldToScreen([](Vec2 world) {
    const Camera* c = Camera::main();
    return c ? c->WorldToScreenPoint(world) : world;
  });
  Input::SetUiPicker([](World& world, Vec2 screen, const GameObject* ignore) {
    return RaycastUi(world, screen, ignore);
  });
}

}  // namespace engine
