/*
 * Renders draw lists into an enlarged memory surface and keeps a reduced RGBA copy of the result.
 * Create builds the surface, then the software renderer on it, then the painter on that, and Impl
 * tears them down in reverse. Each Draw goes through Paint, which fits the design area to the
 * surface, paints, flushes and averages. Screenshot and pixels() read that averaged copy, so they
 * show the last painted frame.
 */
#include "engine/sdl/sdl_offscreen.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include "engine/render_screen.h"
#include "engine/sdl/png_io.h"
#include "engine/sdl/sdl_painter.h"

namespace engine {

struct SdlOffscreen::Impl {
  OffscreenOptions options;
  SDL_Surface* surface = nullptr;  // width * supersample by height * supersample
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  std::vector<uint8_t> pixels;
  Vec2 designSize = Screen::kDefaultSize;

  ~Impl() {
    painter.reset();  // its textures belong to the renderer
    // The null checks matter when Create fails part way. The renderer goes before the surface it
    // draws into.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // Averages each supersample x supersample block into one pixel.
  void Resolve() {
    const int ss = options.supersample;
    const int w = options.width, h = options.height;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* base = static_cast<const uint8_t*>(surface->pixels);
    const unsigned n = static_cast<unsigned>(ss * ss);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        unsigned sum[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < ss; ++sy) {
          const auto* row = reinterpret_cast<const Uint32*>(
              base + static_cast<size_t>(y * ss + sy) * static_cast<size_t>(surface->pitch));
          for (int sx = 0; sx < ss; ++sx) {
            // The surface is ARGB8888: one native 32-bit word per pixel.
            const Uint32 px = row[x * ss + sx];
            // Summed in the order R, G, B, A, which becomes the byte order of pixels, although the
            // source word holds alpha highest.
            sum[0] += (px >> 16) & 0xff;
            sum[1] += (px >> 8) & 0xff;
            sum[2] += px & 0xff;
            sum[3] += px >> 24;
          }
        }
        uint8_t* out =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        // Adding n / 2 rounds to nearest: at supersample 2, samples of 255, 255, 0 and 0 sum to
        // 510, and (510 + 2) / 4 gives 128 instead of 127.
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
};

std::unique_ptr<SdlOffscreen> SdlOffscreen::Create(const OffscreenOptions& options,
                                                   std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // Out-of-range factors are pulled in, not refused: 0 becomes 1 and 9 becomes 4. Later code must
  // read the stored value, not the argument.
  impl->options.supersample = std::clamp(options.supersample, 1, 4);
  if (options.width <= 0 || options.height <= 0 || options.width > 8192 || options.height > 8192) {
    error = "offscreen size must be from 1 to 8192 pixels a side, got " +
            std::to_string(options.width) + " x " + std::to_string(options.height);
    return nullptr;
  }
  const int ss = impl->options.supersample;
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, options.width * ss, options.height * ss, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
  if (!impl->surface) {
    error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    error = std::string("cannot make the software renderer: ") + SDL_GetError();
    return nullptr;
  }
  impl->painter = std::make_unique<SdlPainter>(impl->renderer, impl->options.fonts);
  impl->pixels.assign(static_cast<size_t>(options.width) * static_cast<size_t>(options.height) * 4,
                      0);
  // Byte 3 of each pixel is alpha, so a screenshot taken before the first Paint is opaque black,
  // not transparent.
  for (size_t i = 3; i < impl->pixels.size(); i += 4) impl->pixels[i] = 255;
  return std::unique_ptr<SdlOffscreen>(new SdlOffscreen(std::move(impl)));
}

SdlOffscreen::SdlOffscreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlOffscreen::~SdlOffscreen() = default;

void SdlOffscreen::Draw(const DrawList& list, const Camera* camera) {
  if (camera) {
    // Held in a local so that the pointer given to Paint stays valid for the whole call.
    const CameraView view = camera->View();
    Paint(list, &view);
  } else {
    Paint(list, nullptr);
  }
}

// Uses the same design size and enlarged target as Paint. The painter keys its sprite copies by
// their scale in output pixels, so a different fit here could make copies that Paint does not
// find. designSize is left alone: DesignSize() goes on describing the last painted frame.
void SdlOffscreen::Prepare(const DrawList& list, const Camera* camera) {
  Impl& m = *impl_;
  std::optional<CameraView> view;
  if (camera) view = camera->View();
  const Vec2 design = view ? view->screenSize : Screen::size();
  const Vec2 target{static_cast<float>(m.surface->w), static_cast<float>(m.surface->h)};
  m.painter->Prepare(list, view ? &*view : nullptr, design, Letterbox::Fit(design, target));
}

void SdlOffscreen::Paint(const DrawList& list, const CameraView* view) {
  Impl& m = *impl_;
  m.designSize = view ? view->screenSize : Screen::size();
  // The fit is in surface pixels: 1280 x 720 at supersample 2 gives a 2560 x 1440 target.
  const Vec2 target{static_cast<float>(m.surface->w), static_cast<float>(m.surface->h)};
  m.painter->Paint(list, view, m.designSize, Letterbox::Fit(m.designSize, target));
  m.painter->EndFrame();
  // SDL may still hold queued draw commands; without the flush, Resolve could average a surface
  // that lacks them.
  SDL_RenderFlush(m.renderer);
  m.Resolve();
}

bool SdlOffscreen::Screenshot(const std::filesystem::path& path, std::string& error) {
  return WritePng(path, impl_->options.width, impl_->options.height, impl_->pixels, error);
}

Vec2 SdlOffscreen::OutputSize() const {
  return {static_cast<float>(impl_->options.width), static_cast<float>(impl_->options.height)};
}
Vec2 SdlOffscreen::DesignSize() const {
  return impl_->designSize;
}
const std::vector<uint8_t>& SdlOffscreen::pixels() const {
  return impl_->pixels;
}
int32_t SdlOffscreen::width() const {
  return impl_->options.width;
}
int32_t SdlOffscreen::height() const {
  return impl_->options.height;
}
const std::string& SdlOffscreen::fontError() const {
  return impl_->painter->fontError();
}

}  // namespace engine
