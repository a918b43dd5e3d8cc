#include "engine/sdl/sdl_window_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/camera.h"
#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/render_screen.h"
#include "engine/sdl/frame_record.h"
#include "engine/scene_manager.h"
#include "engine/sdl/sdl_painter.h"

namespace engine {

struct SdlWindowBackend::Impl {
  WindowOptions options;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  SDL_Texture* target = nullptr;  // the supersampled frame, sized to the letterbox
  int targetW = 0, targetH = 0;
  bool targetFailed = false;
  FrameRecord record{OffscreenOptions{}};
  Vec2 output{0, 0};
  // A scene readied ahead, a step per frame so no frame of the scene on show pays for all
  // of it: its objects built, then its copies asked for, then its objects dropped.
  std::string aheadScene;
  std::vector<std::unique_ptr<GameObject>> aheadRoots;
  int aheadStep = 0;  // 0: nothing to do

  explicit Impl(const WindowOptions& o) : options(o), record(OffscreenOptions{0, 0, 2, o.fonts}) {}

  ~Impl() {
    painter.reset();
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void QueryOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    output = {static_cast<float>(w), static_cast<float>(h)};
  }

  // The texture to paint into this frame, or nullptr to paint straight to the window.
  SDL_Texture* Target(const Letterbox& box) {
    if (options.supersample <= 1 || targetFailed) return nullptr;
    int maxSide = 4096;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
      maxSide = std::min(info.max_texture_width, info.max_texture_height);
    const int ss = std::clamp(options.supersample, 1, 4);
    const int w = std::clamp(static_cast<int>(std::lround(box.w)) * ss, 1, maxSide);
    const int h = std::clamp(static_cast<int>(std::lround(box.h)) * ss, 1, maxSide);
    if (target && w == targetW && h == targetH) return target;
    if (target) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
      Debug::LogWarning(std::string("drawing without smoothing: no render target: ") +
                        SDL_GetError());
      targetFailed = true;
      return nullptr;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    targetW = w;
    targetH = h;
    return target;
  }

  // Calls fn(view, design, box) with the area a list is painted in, as Draw paints it: the
  // design screen letterboxed into the render target when there is one, else into the window.
  // Nothing when the window has no room (minimised).
  template <class Fn>
  void InPaintArea(const Camera* camera, Fn&& fn) {
    QueryOutput();
    std::optional<CameraView> view;
    if (camera) view = camera->View();
    const Vec2 design = view ? view->screenSize : Screen::size();
    const Letterbox box = Letterbox::Fit(design, output);
    if (box.w < 1 || box.h < 1) return;
    const CameraView* shown = view ? &*view : nullptr;
    if (Target(box)) {
      const Vec2 size{static_cast<float>(targetW), static_cast<float>(targetH)};
      fn(shown, design, Letterbox::Fit(design, size));
    } else {
      fn(shown, design, box);
    }
  }
};

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const WindowOptions& options,
                                                           std::string& error) {
  auto impl = std::make_unique<Impl>(options);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  impl->videoStarted = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 64), std::max(options.height, 36), flags);
  if (!impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 320, 180);
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // A software renderer paints into the window's surface. Left to itself SDL may show that
  // surface through an OpenGL texture, which on a CPU rasteriser costs several milliseconds a
  // frame; the windowing system's own shared-memory image is far cheaper. (Only the software
  // renderer uses the window surface; SDL_FRAMEBUFFER_ACCELERATION in the environment wins.)
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  impl->renderer = SDL_CreateRenderer(
      impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  // The software rasteriser pays for every supersampled pixel (a full battle takes about
  // twice as long), so without a GPU the frame is painted straight into the window.
  SDL_RendererInfo info;
  if (impl->options.supersample > 1 && SDL_GetRendererInfo(impl->renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE)) {
    Debug::Log("software renderer: drawing without supersampling");
    impl->options.supersample = 1;
  }
  impl->painter = std::make_unique<SdlPainter>(impl->renderer, options.fonts);
  impl->QueryOutput();
  return std::unique_ptr<SdlWindowBackend>(new SdlWindowBackend(std::move(impl)));
}

SdlWindowBackend::SdlWindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindowBackend::~SdlWindowBackend() = default;

void SdlWindowBackend::BeginFrame() {
  impl_->QueryOutput();
}

void SdlWindowBackend::Draw(const DrawList& list, const Camera* camera) {
  Impl& m = *impl_;
  m.record.Capture(list, camera);
  std::optional<CameraView> view;
  if (camera) view = camera->View();
  const Vec2 design = view ? view->screenSize : Screen::size();
  const Letterbox box = Letterbox::Fit(design, m.output);
  if (box.w < 1 || box.h < 1) return;  // minimised
  SDL_Texture* target = m.Target(box);
  if (target && SDL_SetRenderTarget(m.renderer, target) == 0) {
    const Vec2 size{static_cast<float>(m.targetW), static_cast<float>(m.targetH)};
    m.painter->Paint(list, view ? &*view : nullptr, design, Letterbox::Fit(design, size));
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    const SDL_FRect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopyF(m.renderer, target, nullptr, &dst);
  } else {
    m.painter->Paint(list, view ? &*view : nullptr, design, box);
  }
}

void SdlWindowBackend::Prepare(const DrawList& list, const Camera* camera) {
  impl_->InPaintArea(camera, [&](const CameraView* view, Vec2 design, const Letterbox& box) {
    impl_->painter->Prepare(list, view, design, box);
  });
}

void SdlWindowBackend::PrepareAhead(const DrawList& list, const Camera* camera) {
  impl_->InPaintArea(camera, [&](const CameraView* view, Vec2 design, const Letterbox& box) {
    impl_->painter->PrepareAhead(list, view, design, box);
  });
}

void SdlWindowBackend::StepSceneAhead() {
  Impl& m = *impl_;
  if (m.aheadStep == 0) {
    if (std::string scene = SceneManager::TakePrepareAheadRequest(); !scene.empty()) {
      m.aheadScene = std::move(scene);
      m.aheadStep = 1;
    }
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const int step = m.aheadStep;
  if (step == 1 || step == 2) {
    // The scene's file read (kept parsed for its load), then its objects as the file makes
    // them, not in the world: nothing of them wakes up.
    m.aheadStep = step + 1;
    try {
      if (step == 1) Content::Load("scenes", m.aheadScene);
      else m.aheadRoots = BuildScene(m.aheadScene);
    } catch (const ContentError& e) {
      Debug::LogWarning("the drawing of " + m.aheadScene + " is not readied ahead: " + e.what());
      m.aheadStep = 0;
      return;
    }
  } else if (step == 3) {
    const Camera* camera = nullptr;
    for (const auto& root : m.aheadRoots) {
      if (!root->activeSelf()) continue;
      const Camera* c = root->GetComponentInChildren<Camera>();
      if (c && (!camera || c->gameObject()->tag == "MainCamera")) camera = c;
    }
    DrawList list;
    BuildDrawList(m.aheadRoots, list);
    PrepareAhead(list, camera);
    m.aheadStep = 4;
  } else {
    m.aheadRoots.clear();
    m.aheadStep = 0;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  Debug::Log("the drawing of " + m.aheadScene + " readied ahead, step " + std::to_string(step) + ": " +
             std::to_string(ms).substr(0, 4) + " ms of this frame");
}

void SdlWindowBackend::Present() {
  SDL_RenderPresent(impl_->renderer);
  impl_->painter->EndFrame();
  // After the frame is shown: the next step of readying a scene ahead, if one was asked for.
  StepSceneAhead();
}

bool SdlWindowBackend::Screenshot(const std::filesystem::path& path, std::string& error) {
  return impl_->record.Screenshot(path, error);
}

Vec2 SdlWindowBackend::OutputSize() const {
  return impl_->output;
}
Vec2 SdlWindowBackend::DesignSize() const {
  return Screen::size();
}

bool SdlWindowBackend::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("cannot switch full screen: ") + SDL_GetError());
    return false;
  }
  impl_->QueryOutput();
  return true;
}

bool SdlWindowBackend::IsFullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) &
          (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

Vec2 SdlWindowBackend::WindowToScreen(Vec2 window) const {
  // Window coordinates are in points; the drawable may have more pixels (high-DPI screens).
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = ww > 0 ? impl_->output.x / static_cast<float>(ww) : 1;
  const float sy = wh > 0 ? impl_->output.y / static_cast<float>(wh) : 1;
  const Vec2 design = Screen::size();
  return Letterbox::Fit(design, impl_->output).ToScreen({window.x * sx, window.y * sy}, design);
}

Vec2 SdlWindowBackend::ScreenToWindow(Vec2 screen) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = ww > 0 ? impl_->output.x / static_cast<float>(ww) : 1;
  const float sy = wh > 0 ? impl_->output.y / static_cast<float>(wh) : 1;
  const Vec2 design = Screen::size();
  const Vec2 out = Letterbox::Fit(design, impl_->output).ToOutput(screen, design);
  return {out.x / sx, out.y / sy};
}

uint32_t SdlWindowBackend::WindowId() const {
  return SDL_GetWindowID(impl_->window);
}

std::string SdlWindowBackend::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "unknown";
  return info.name ? info.name : "unknown";
}

}  // namespace engine
