#include "engine/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/log.h"
#include "engine/render_geometry.h"

namespace engine {
namespace {

// Labels not drawn for this many frames are freed; the cap bounds a burst of distinct ones.
constexpr int64_t kTextKeepFrames = 120;
constexpr size_t kTextCacheCap = 2048;
constexpr int kMaxFontPixels = 400;
constexpr float kDebugLinePixels = 2.0f;

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// SDL_ttf is reference counted since 2.0.18, so each painter can hold its own init.
struct TtfLibrary {
  bool ok = false;
  TtfLibrary() { ok = TTF_Init() == 0; }
  ~TtfLibrary() {
    if (ok) TTF_Quit();
  }
};

struct CachedText {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int64_t lastFrame = 0;
};

}  // namespace

struct SdlPainter::Impl {
  SDL_Renderer* renderer = nullptr;
  TtfLibrary ttf;
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  std::string fontError;
  std::unordered_map<std::string, CachedText> texts;
  int64_t frame = 0;
  std::vector<SDL_Vertex> batch;
  TriangleList scratch;

  ~Impl() {
    for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
    if (bold && bold != regular) TTF_CloseFont(bold);
    if (regular) TTF_CloseFont(regular);
  }

  void OpenFonts(const FontOptions& fonts) {
    if (!ttf.ok) {
      fontError =
          std::string("text is not drawn: the font library did not start: ") + TTF_GetError();
      Debug::LogError(fontError);
      return;
    }
    regular = TTF_OpenFont(fonts.regular.c_str(), 24);
    if (!regular) {
      fontError = "text is not drawn: cannot open the font " + fonts.regular + ": " +
                  TTF_GetError() + " (install fonts-dejavu-core)";
      Debug::LogError(fontError);
      return;
    }
    bold = TTF_OpenFont(fonts.bold.c_str(), 24);
    if (!bold) {
      Debug::LogWarning("bold text uses an emboldened regular face: cannot open " + fonts.bold);
      bold = TTF_OpenFont(fonts.regular.c_str(), 24);
      if (bold)
        TTF_SetFontStyle(bold, TTF_STYLE_BOLD);
      else
        bold = regular;
    }
  }

  void Flush() {
    if (batch.empty()) return;
    SDL_RenderGeometry(renderer, nullptr, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
    batch.clear();
  }

  template <class Map>
  void AddTriangles(std::span<const Vertex> vertices, Map toOutput) {
    for (const Vertex& v : vertices) {
      const Vec2 p = toOutput(v.position);
      batch.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(v.color), {0, 0}});
    }
  }

  CachedText* TextTexture(const TextRun& run, int pixels, int wrapPixels) {
    std::string key = run.text;
    key += '\x1f';
    key += std::to_string(pixels) + (run.bold ? "b" : "r") +
           std::to_string(static_cast<int>(run.alignment)) + ":" + std::to_string(wrapPixels);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    TTF_Font* font = run.bold ? bold : regular;
    if (!font) return nullptr;
    TTF_SetFontSize(font, pixels);
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    TTF_SetFontWrappedAlign(font, run.alignment == TextAlignment::Left ? TTF_WRAPPED_ALIGN_LEFT
                                  : run.alignment == TextAlignment::Right
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
#endif
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, run.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPixels));
    if (!surface) return nullptr;  // e.g. only whitespace
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    CachedText t{texture, surface->w, surface->h, frame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (texts.size() >= kTextCacheCap) Evict(frame);  // everything not drawn this frame
    return &texts.emplace(std::move(key), t).first->second;
  }

  void Evict(int64_t olderThan) {
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastFrame < olderThan) {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  void DrawText(const TextRun& run, float canvasToOutput, Vec2 canvasOriginOutput) {
    const int pixels =
        std::min(kMaxFontPixels, static_cast<int>(std::lround(run.fontSize * canvasToOutput)));
    if (pixels < 1) return;
    const int wrap =
        run.box.w > 0 ? std::max(1, static_cast<int>(std::floor(run.box.w * canvasToOutput))) : 0;
    CachedText* t = TextTexture(run, pixels, wrap);
    if (!t) return;
    // Canvas y is up, output y is down.
    auto toOut = [&](Vec2 c) {
      return Vec2{canvasOriginOutput.x + c.x * canvasToOutput,
                  canvasOriginOutput.y - c.y * canvasToOutput};
    };
    const bool hasBox = run.box.w > 0 && run.box.h > 0;
    const Vec2 topLeft = toOut(hasBox ? Vec2{run.box.x, run.box.y + run.box.h} : run.position);
    const Vec2 bottomRight = toOut(hasBox ? Vec2{run.box.x + run.box.w, run.box.y} : run.position);
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = topLeft.x;
    if (run.alignment == TextAlignment::Center) x = (topLeft.x + bottomRight.x - w) / 2;
    if (run.alignment == TextAlignment::Right) x = bottomRight.x - w;
    const float y = (topLeft.y + bottomRight.y - h) / 2;
    const SDL_Color c = ToSdl(run.color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
  }
};

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontOptions& fonts)
    : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->OpenFonts(fonts);
}

SdlPainter::~SdlPainter() = default;

const std::string& SdlPainter::fontError() const {
  return impl_->fontError;
}

void SdlPainter::EndFrame() {
  ++impl_->frame;
  impl_->Evict(impl_->frame - kTextKeepFrames);
}

void SdlPainter::Paint(const DrawList& list, const CameraView* view, Vec2 designSize,
                       const Letterbox& box) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const SDL_Rect clip{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                      static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
  SDL_RenderSetClipRect(r, &clip);
  if (view) {
    const SDL_Color bg = ToSdl(view->backgroundColor);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r, &clip);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  if (view) {
    auto worldToOutput = [&](Vec2 w) { return box.ToOutput(view->WorldToScreen(w), designSize); };
    for (const DrawItem& item : list.worldItems())
      m.AddTriangles(list.VerticesOf(item), worldToOutput);
    // The debug overlay: fixed-width lines over the world, under the UI.
    for (const DebugShape& s : list.debugShapes()) {
      std::vector<Vec2> pts;
      pts.reserve(s.points.size());
      for (Vec2 p : s.points) pts.push_back(worldToOutput(p));
      m.scratch.clear();
      const Color c = s.color;
      AppendStroke(m.scratch, pts, s.closed, kDebugLinePixels * std::max(1.0f, box.scale),
                   [c](Vec2) { return c; });
      m.AddTriangles(m.scratch, [](Vec2 p) { return p; });
    }
    m.Flush();
  }

  for (const CanvasLayer& layer : list.canvases()) {
    const float toOutput = layer.scaleFactor * box.scale;
    const Vec2 origin = box.ToOutput({designSize.x / 2, designSize.y / 2}, designSize);
    auto canvasToOutput = [&](Vec2 c) {
      return Vec2{origin.x + c.x * toOutput, origin.y - c.y * toOutput};
    };
    for (const DrawItem& item : list.ItemsOf(layer)) {
      if (item.kind == DrawItem::Kind::Text) {
        m.Flush();
        m.DrawText(list.TextOf(item), toOutput, origin);
      } else {
        m.AddTriangles(list.VerticesOf(item), canvasToOutput);
      }
    }
    m.Flush();
  }
  SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
