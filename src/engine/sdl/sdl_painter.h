#pragma once
// Paints draw lists with one SDL renderer: the drawing shared by the window and the
// offscreen backends. Owns the renderer's text cache (one texture per distinct label,
// rendered white and tinted when drawn, dropped after it goes unused for a while).
// Internal to the SDL backend; no SDL header is included here.
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/render_screen.h"
#include "engine/sdl/sdl_fonts.h"

struct SDL_Renderer;

namespace engine {

class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, const FontOptions& fonts);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Clears the renderer's current target to black and paints the frame into `box` (the
  // design screen's place in the target, at box.scale target pixels per design pixel).
  // Without a view the world is skipped and the box shows black behind the UI.
  void Paint(const DrawList& list, const CameraView* view, Vec2 designSize, const Letterbox& box);
  // Makes the sprite copies and text images Paint would make for the list, without a time
  // limit, and draws nothing (a scene load: see RenderBackend::Prepare).
  void Prepare(const DrawList& list, const CameraView* view, Vec2 designSize, const Letterbox& box);
  // The sprite copies of a scene not shown yet, rasterised on worker threads at a lower
  // priority while frames go on; each frame files what is done, and they are kept until
  // drawn. Labels are left to the scene's own Prepare (the font library is not threaded).
  void PrepareAhead(const DrawList& list, const CameraView* view, Vec2 designSize,
                    const Letterbox& box);
  // Ends a frame of the text cache: labels unused for a while are freed.
  void EndFrame();

  // Empty when text can be drawn; otherwise why not (logged once as well).
  const std::string& fontError() const;

 private:
  // Prepare's walk: asks for every copy and label the list needs, draws nothing.
  void Walk(const DrawList& list, const CameraView* view, Vec2 designSize, const Letterbox& box);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
