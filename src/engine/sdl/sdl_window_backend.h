#pragma once
// The game window: an SDL2 window (resizable, 1280 x 720 by default) and an accelerated
// renderer with vsync (software when there is no accelerated one). The design screen is
// fitted into the window with letterbox bars; with `supersample` above 1, frames are painted
// that many times larger into a texture and filtered down. Sprites are smooth without it
// (the painter rasterises them smoothed), so by default the frame is painted straight into
// the window, which saves most of the fill cost on a CPU renderer such as Mesa's. Events
// stay with the app: it pumps
// SDL's queue and maps pointer positions through WindowToScreen.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render_backend.h"
#include "engine/sdl/sdl_fonts.h"

namespace engine {

struct WindowOptions {
  std::string title = "Bramblewatch";
  int32_t width = 1280;
  int32_t height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int32_t supersample = 1;  // 1 paints straight into the window
  FontOptions fonts;
};

class SdlWindowBackend final : public RenderBackend {
 public:
  // Starts SDL's video (ConfigureHeadless first gives a dummy window). nullptr with `error`
  // set when no window or renderer can be made.
  static std::unique_ptr<SdlWindowBackend> Create(const WindowOptions& options, std::string& error);
  ~SdlWindowBackend() override;

  void BeginFrame() override;
  void Draw(const DrawList& list, const Camera* camera) override;
  void Prepare(const DrawList& list, const Camera* camera) override;
  void PrepareAhead(const DrawList& list, const Camera* camera) override;
  void Present() override;
  // Repaints the last drawn frame offscreen at the design size (the same picture a headless
  // run gives) and writes it as PNG.
  bool Screenshot(const std::filesystem::path& path, std::string& error) override;
  Vec2 OutputSize() const override;
  Vec2 DesignSize() const override;
  std::string_view Name() const override { return "window"; }

  // Borderless full screen at the desktop's resolution, or back to the window.
  bool SetFullscreen(bool on);
  bool ToggleFullscreen() { return SetFullscreen(!IsFullscreen()); }
  bool IsFullscreen() const;
  // A point in window coordinates (mouse and touch events) to the design screen (origin
  // bottom-left, y up). Points on the letterbox bars map outside 0..size.
  Vec2 WindowToScreen(Vec2 window) const;
  // The inverse: a screen design point to window points.
  Vec2 ScreenToWindow(Vec2 screen) const;
  // SDL's id of the window, to match window events.
  uint32_t WindowId() const;
  // The renderer SDL picked ("opengl", "software", ...).
  std::string RendererName() const;

 private:
  // Readies the scene of SceneManager::RequestPrepareAhead a step per frame: builds its
  // objects outside the world, starts their copies (PrepareAhead), drops the objects.
  void StepSceneAhead();

  struct Impl;
  explicit SdlWindowBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
