#include "engine/sdl/sdl_painter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/log.h"
#include "engine/render_geometry.h"
#include "engine/sdl/copy_blend.h"
#include "engine/sdl/sprite_raster.h"
#include "engine/sprite.h"
#include "engine/text_metrics.h"
#include "engine/usable_cores.h"

namespace engine {
namespace {

// Labels not drawn for this many frames are freed; the cap bounds a burst of distinct ones.
constexpr int64_t kTextKeepFrames = 120;
constexpr size_t kTextCacheCap = 2048;
constexpr int kMaxFontPixels = 400;
constexpr float kDebugLinePixels = 2.0f;

// Sprites are drawn from copies rasterised at the size they appear on screen, rounded to
// quarter octaves so a sprite that grows or shrinks a little reuses its copy; the textured
// quad is then scaled by at most 9 %, which linear filtering hides.
constexpr float kScaleStepsPerOctave = 4;
constexpr int kMinScaleStep = -48;  // 1/4096 pixel per sprite unit
constexpr int kMaxScaleStep = 64;   // 65536 pixels per sprite unit
constexpr int kMaxSpriteTexture = 2048;
constexpr int kSpritePad = 1;  // transparent texels around the copy, so edges filter cleanly
constexpr int64_t kSpriteKeepFrames = 300;
constexpr int64_t kSpriteEvictEveryFrames = 30;  // unused copies are looked for this often
// Copies made ahead for a coming scene (the battle, from the loading screen) are kept this
// long even when unused: a minute of menus before the player starts a battle.
constexpr int64_t kAheadKeepFrames = 3600;
// A window frame rasterises new copies for at most this long; sprites still without a copy
// are drawn from their triangles, unsmoothed, and get theirs in the next frames. So a scene's
// first frame, which needs copies of everything on screen, does not stall the window.
constexpr double kRasterBudgetSeconds = 0.008;
constexpr size_t kSpriteCacheBytes = size_t{192} << 20;
// Near-opaque coverage counts as opaque: SDL's blend arithmetic loses a step or two of alpha
// where translucent shapes stack on opaque ones, which would let the lawn show through.
constexpr unsigned kOpaqueAlpha = 250;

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

// Turned copies (see DrawSprite) are made at 256 angles a turn: 1.4 degrees, under half a
// pixel at the rim of a part 40 pixels across.
constexpr int kAngleSteps = 256;
constexpr float kAngleStep = 2 * std::numbers::pi_v<float> / kAngleSteps;
constexpr int kMaxTurnedTexels = 256 * 256;

struct SpriteKey {
  uint64_t id = 0;
  int32_t stepX = 0, stepY = 0;
  int32_t turn = -1;  // upright copy, or the angle step (+ kAngleSteps when mirrored)
  bool operator==(const SpriteKey&) const = default;
};
struct SpriteKeyHash {
  size_t operator()(const SpriteKey& k) const {
    uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(k.stepX)) << 40;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(k.stepY)) << 20;
    h ^= static_cast<uint32_t>(k.turn);
    return std::hash<uint64_t>{}(h);
  }
};

// A sprite rasterised at one scale (and, for turned copies, one angle). `toTexel` maps
// sprite units to the copy's texels, y down from its top-left corner.
struct CachedSprite {
  SDL_Texture* texture = nullptr;  // made on first use when the copy is blended from `pixels`
  int w = 0, h = 0;
  Affine2 toTexel;
  int64_t lastFrame = 0;
  size_t bytes = 0;
  bool deferred = false;  // not made yet: this frame's rasterising time is spent
  bool later = false;     // a turned copy being made off the frame (see mapsTurnedLater)
  bool made = false;      // rasterised, with pixels to blend or a texture
  bool textureFailed = false;
  // Made ahead for a scene not shown yet: not evicted before this frame, or until that
  // scene's load (Prepare) asks for it.
  int64_t heldUntil = 0;
  std::vector<Uint32> pixels;  // straight-alpha ARGB, kept when sprites are blended directly
  // Per row of `pixels`: the first texel that is not fully transparent and one past the last
  // (equal when the row is empty), so the blend skips a part's transparent margins.
  std::vector<std::pair<uint16_t, uint16_t>> spans;
};

void FindSpans(CachedSprite& c) {
  c.spans.assign(static_cast<size_t>(c.h), {0, 0});
  for (int y = 0; y < c.h; ++y) {
    const Uint32* row = c.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(c.w);
    int first = 0, end = c.w;
    while (first < end && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    c.spans[static_cast<size_t>(y)] = {static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
  }
}

// Rasterising threads for a scene's copies: no more than the copies, the cores this process
// may run on, or kMaxPrepareThreads.
constexpr unsigned kMaxPrepareThreads = 8;
// Threads blending a window frame's copies in bands of rows: the frame's memory, not the
// arithmetic, bounds the blend beyond a few.
constexpr unsigned kMaxBlendThreads = 4;

int ScaleStep(float pixelsPerUnit) {
  const float step = std::round(std::log2(pixelsPerUnit) * kScaleStepsPerOctave);
  return std::clamp(static_cast<int>(step), kMinScaleStep, kMaxScaleStep);
}
float StepScale(int step) {
  return std::exp2(static_cast<float>(step) / kScaleStepsPerOctave);
}

// A copy's triangles in its sample space (`supersample` samples a texel each way), ready to
// be filled in row bands.
struct CopyGeometry {
  std::vector<RasterVertex> vertices;
  int supersample = 1;
};

int SupersampleOf(int w, int h) {
  const int texels = w * h;
  return texels <= 256 * 256 ? 4 : texels <= 1024 * 1024 ? 2 : 1;
}

void BuildCopyGeometry(const Sprite& sprite, const Affine2& toTexel, int w, int h, CopyGeometry& g) {
  const int ss = SupersampleOf(w, h);
  g.supersample = ss;
  g.vertices.clear();
  g.vertices.reserve(sprite.triangles.size());
  // Vertex positions are cut down to whole pixels; adding half a pixel makes that rounding,
  // so the copy does not lean towards its top-left corner.
  const Affine2 m = Affine2::Translate({0.5f, 0.5f}) *
                    Affine2::Scale({static_cast<float>(ss), static_cast<float>(ss)}) * toTexel;
  for (const Vertex& v : sprite.triangles) {
    const Vec2 p = m.Apply(v.position);
    const SDL_Color c = ToSdl(v.color);
    g.vertices.push_back(RasterVertex{p.x, p.y, c.r, c.g, c.b, c.a});
  }
}

// Rasterises texel rows [rowBegin, rowEnd) of a w x h copy into `out` (the whole copy, rows
// outside the band untouched), `supersample` times finer and averaged down so its edges are
// smooth. The triangles are filled as SDL's software renderer fills them (FillTrianglesAsSdl),
// which blends into a transparent buffer as premultiplied colour, so the average is taken
// premultiplied and divided out at the end. A texel depends on its own samples only, so bands
// of one copy can be made on different threads.
void RasteriseRows(const CopyGeometry& g, int w, int h, int rowBegin, int rowEnd, Uint32* out) {
  const int ss = g.supersample;
  const int sw = w * ss, sh = h * ss;
  const int bandTop = rowBegin * ss, bandRows = (rowEnd - rowBegin) * ss;
  // The band's samples, cleared to transparent black; kept per thread between copies.
  thread_local std::vector<Uint32> samples;
  samples.assign(static_cast<size_t>(sw) * static_cast<size_t>(bandRows), 0);
  const std::vector<RasterVertex>& verts = g.vertices;
  // Opaque triangles replace what is under them whether blended or not, and unblended ones
  // fill faster, so runs of opaque triangles are drawn unblended.
  auto opaque = [&](size_t t) {
    return verts[t].a == 255 && verts[t + 1].a == 255 && verts[t + 2].a == 255;
  };
  for (size_t first = 0; first + 3 <= verts.size();) {
    const bool runOpaque = opaque(first);
    size_t end = first + 3;
    while (end + 3 <= verts.size() && opaque(end) == runOpaque) end += 3;
    FillTrianglesAsSdl(samples.data(), sw, sh, verts.data() + first, end - first, !runOpaque,
                       bandTop, bandRows);
    first = end;
  }
  // The average of each texel's samples. Dividing by the alpha sum goes through a table of
  // reciprocals: for sums up to 16 x 255 and numerators under 2^20, floor(n * m >> 40) with
  // m = floor(2^40 / d) + 1 is exactly n / d, and a copy has a few million of them.
  static const std::vector<uint64_t> reciprocals = [] {
    std::vector<uint64_t> table(16 * 255 + 1, 0);
    for (size_t d = 1; d < table.size(); ++d) table[d] = (uint64_t{1} << 40) / d + 1;
    return table;
  }();
  const unsigned n = static_cast<unsigned>(ss * ss);
  const unsigned shift = ss == 4 ? 4 : ss == 2 ? 2 : 0;
  const unsigned full = 255 * n;
  for (int y = rowBegin; y < rowEnd; ++y) {
    Uint32* outRow = out + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};  // a, r, g, b (premultiplied)
      for (int sy = 0; sy < ss; ++sy) {
        const Uint32* row =
            samples.data() + static_cast<size_t>((y - rowBegin) * ss + sy) * static_cast<size_t>(sw);
        for (int sx = 0; sx < ss; ++sx) {
          const Uint32 px = row[x * ss + sx];
          sum[0] += px >> 24;
          sum[1] += (px >> 16) & 0xff;
          sum[2] += (px >> 8) & 0xff;
          sum[3] += px & 0xff;
        }
      }
      if (sum[0] == 0) continue;
      unsigned rgb[3];
      if (sum[0] == full) {
        // Every sample opaque: (c * 255 + 255 n / 2) / (255 n) is (c + n / 2) / n.
        for (int k = 0; k < 3; ++k) rgb[k] = (sum[k + 1] + n / 2) >> shift;
      } else {
        const uint64_t inverse = reciprocals[sum[0]];
        for (int k = 0; k < 3; ++k)
          rgb[k] = std::min(255u, static_cast<unsigned>((uint64_t{sum[k + 1] * 255 + sum[0] / 2} * inverse) >> 40));
      }
      unsigned a = (sum[0] + n / 2) >> shift;
      if (a >= kOpaqueAlpha) a = 255;
      outRow[x] = (a << 24) | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
  }
  // A huge copy's samples are not kept for the next copy.
  if (samples.capacity() > (size_t{1} << 20)) std::vector<Uint32>().swap(samples);
}

bool RasteriseSprite(const Sprite& sprite, const Affine2& toTexel, int w, int h,
                     std::vector<Uint32>& out) {
  thread_local CopyGeometry geometry;
  BuildCopyGeometry(sprite, toTexel, w, h, geometry);
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  RasteriseRows(geometry, w, h, 0, h, out.data());
  if (geometry.vertices.capacity() > (size_t{1} << 16)) geometry = {};  // a huge sprite's
  return true;
}

// A copy Prepare has laid out and will rasterise with the others of the scene, on worker
// threads: the rasteriser draws into its own surfaces only, so copies are independent. Their
// textures are made afterwards on the calling thread, in the order the copies were asked for.
struct PendingCopy {
  SpriteKey key;
  const Sprite* sprite = nullptr;
  std::shared_ptr<const Sprite> keep;  // a copy made ahead outlives the draw list that asked
  CachedSprite copy;
  std::vector<Uint32> pixels;
  bool rasterised = false;
  std::string error;  // why it could not be rasterised
  // Large copies are rasterised in row bands by several threads; the first band to start
  // lays out the geometry and the pixels, and the last to finish completes the copy.
  CopyGeometry geometry;
  std::unique_ptr<std::once_flag> laidOut = std::make_unique<std::once_flag>();
  std::unique_ptr<std::atomic<int>> bandsLeft = std::make_unique<std::atomic<int>>(0);
  std::unique_ptr<std::atomic<bool>> failed = std::make_unique<std::atomic<bool>>(false);
};

// Samples above which a copy is split into row bands, one per rasterising thread.
constexpr int64_t kBandSamples = 256 * 1024;

}  // namespace

struct SdlPainter::Impl {
  SDL_Renderer* renderer = nullptr;
  TtfLibrary ttf;
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  std::string fontError;
  std::string cjkPath;
  // Faces opened on demand by file (runs that name a font, CJK runs); nullptr remembers a
  // file that could not be opened, so it is reported once.
  std::unordered_map<std::string, TTF_Font*> faces;
  SDL_Rect frameClip{0, 0, 0, 0};
  std::unordered_map<std::string, CachedText> texts;
  std::unordered_map<SpriteKey, CachedSprite, SpriteKeyHash> sprites;
  size_t spriteBytes = 0;
  int maxTexture = kMaxSpriteTexture;
  bool softwareRenderer = false;
  std::vector<Uint32> rasterPixels;
  int64_t frame = 0;
  std::vector<SDL_Vertex> batch;
  TriangleList scratch;
  SDL_FRect cull{0, 0, 0, 0};  // this frame's letterbox, in output pixels: sprites outside are skipped
  SDL_Rect clip{0, 0, 0, 0};
  // The window's own surface when this is the software renderer of a window whose surface is
  // 32-bit XRGB: sprites are then blended into it directly (see BlendCopy), several times
  // faster than the renderer's general blitter. nullptr: everything goes through SDL.
  SDL_Window* directWindow = nullptr;  // set for the software renderer of a window
  SDL_Surface* direct = nullptr;       // this frame's
  // The frame's copies, blended in bands on several threads whenever SDL has to draw
  // something over them (RunBlends) and at the end of the frame.
  std::unique_ptr<BandedCopyBlender> blender;
  std::vector<RasterVertex> fillVertices;
  bool budgeted = false;     // a window's painter: rasterising is bounded per frame
  bool preparing = false;    // Prepare: make copies, draw nothing
  double rasterSeconds = 0;  // spent rasterising in this frame
  CachedSprite deferredCopy;
  std::vector<PendingCopy> pending;  // Prepare: copies to rasterise once the walk is done
  std::unordered_map<SpriteKey, size_t, SpriteKeyHash> pendingKeys;
  std::shared_ptr<const Sprite> drawing;  // the sprite of the item being prepared
  // PrepareAhead: copies of a scene not shown yet, rasterised on `aheadWorker` while frames go
  // on; filed by the renderer's thread (CollectAhead).
  bool preparingAhead = false;
  std::vector<PendingCopy> ahead;
  std::thread aheadWorker;
  std::atomic<bool> aheadDone{false};
  double aheadSeconds = 0;  // the worker's wall time, read after it is joined
  size_t lastPrepareCopies = 0;  // copies the last Prepare made itself
  // A window frame that blends its copies itself makes no turned copy in the frame: a part
  // turned to an angle it has no copy for is mapped from its upright copy (as sheared parts
  // are) while `laterWorker` rasterises the turned one, filed at the start of a later frame.
  // A battle's figures keep turning their parts to new angles; the frames no longer pay for it.
  bool mapsTurnedLater = false;  // this frame's
  bool mapsTurnedLaterRefused = false;  // no worker thread could be started
  const std::shared_ptr<const Sprite>* drawnSprite = nullptr;  // the sprite DrawSprite draws
  std::vector<PendingCopy> laterQueue;  // asked for since the worker last started
  std::vector<PendingCopy> later;       // the worker's
  std::unordered_set<SpriteKey, SpriteKeyHash> laterKeys;  // queued or being made
  std::thread laterWorker;
  std::atomic<bool> laterDone{false};
  CachedSprite laterCopy;

  ~Impl() {
    if (aheadWorker.joinable()) aheadWorker.join();
    if (laterWorker.joinable()) laterWorker.join();
    for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : sprites)
      if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [path, f] : faces)
      if (f) TTF_CloseFont(f);
    if (bold && bold != regular) TTF_CloseFont(bold);
    if (regular) TTF_CloseFont(regular);
  }

  TTF_Font* Face(const std::string& path) {
    if (auto it = faces.find(path); it != faces.end()) return it->second;
    TTF_Font* f = ttf.ok ? TTF_OpenFont(path.c_str(), 24) : nullptr;
    if (!f)
      Debug::LogError("text falls back to the default face: cannot open the font " + path + ": " +
                      TTF_GetError());
    faces.emplace(path, f);
    return f;
  }

  static bool HasWide(std::string_view text) {
    for (unsigned char c : text)
      if (c >= 0xE1) {
        for (char32_t cp : DecodeUtf8(text))
          if (IsWideCodePoint(cp)) return true;
        return false;
      }
    return false;
  }

  // The face a run is drawn with: its own font when it names one that opens, the CJK face
  // for default-face text holding CJK characters, else the regular or bold face.
  TTF_Font* FontFor(std::string_view text, const std::string& font, bool isBold) {
    if (!font.empty())
      if (TTF_Font* f = Face(font)) return f;
    if (!cjkPath.empty() && HasWide(text))
      if (TTF_Font* f = Face(cjkPath)) return f;
    return isBold ? bold : regular;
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
    if (FillsDirectly()) {
      // Filled with the copies, as SDL would fill them there (FillTrianglesAsSdl).
      fillVertices.clear();
      for (const SDL_Vertex& v : batch)
        fillVertices.push_back({v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a});
      blender->AddTriangles(fillVertices.data(), fillVertices.size());
      batch.clear();
      return;
    }
    RunBlends();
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
           std::to_string(static_cast<int>(run.alignment)) + ":" + std::to_string(wrapPixels) +
           run.font;
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    TTF_Font* font = FontFor(run.text, run.font, run.bold);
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

  // The copy of `sprite` for `key`, made on first use. It covers what the triangles cover
  // plus the padding: upright at the rounded scale (made smaller, blurrier but drawn, when it
  // would not fit in a texture), or turned to the key's angle.
  CachedSprite& SpriteTexture(const Sprite& sprite, const SpriteKey& key) {
    if (auto it = sprites.find(key); it != sprites.end()) {
      it->second.lastFrame = frame;
      // A walk ahead holds what the coming scene will draw; that scene's load lets go.
      if (preparingAhead) it->second.heldUntil = frame + kAheadKeepFrames;
      else if (preparing) it->second.heldUntil = 0;
      return it->second;
    }
    Vec2 scale{StepScale(key.stepX), StepScale(key.stepY)};
    const Rect e = sprite.extent;
    // Sprite units to output-oriented pixels (y down), before placing the copy's corner.
    Affine2 shape;
    if (key.turn < 0) {
      const float limit = static_cast<float>(maxTexture - 2 * kSpritePad - 1);
      if (e.w * scale.x > limit) scale.x = limit / e.w;
      if (e.h * scale.y > limit) scale.y = limit / e.h;
      shape = Affine2::Scale({scale.x, -scale.y});
    } else {
      const bool mirrored = key.turn >= kAngleSteps;
      const float angle = static_cast<float>(key.turn % kAngleSteps) * kAngleStep;
      const float cs = std::cos(angle), sn = std::sin(angle);
      // Local y points a quarter turn anticlockwise of the angle on screen (y down); local x
      // along the angle, or against it when mirrored.
      const float xSign = mirrored ? -1.0f : 1.0f;
      shape = {xSign * cs * scale.x, xSign * sn * scale.x, sn * scale.y, -cs * scale.y, 0, 0};
    }
    const Vec2 corners[4] = {shape.Apply({e.x, e.y}), shape.Apply({e.x + e.w, e.y}),
                             shape.Apply({e.x, e.y + e.h}), shape.Apply({e.x + e.w, e.y + e.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (key.turn >= 0 && mapsTurnedLater && !preparing && drawnSprite) {
      if (laterKeys.insert(key).second) {
        PendingCopy job;
        job.key = key;
        job.sprite = &sprite;
        job.keep = *drawnSprite;  // the copy may be finished after the draw list is gone
        job.copy.w = static_cast<int>(std::ceil(hi.x - lo.x)) + 2 * kSpritePad;
        job.copy.h = static_cast<int>(std::ceil(hi.y - lo.y)) + 2 * kSpritePad;
        job.copy.toTexel = Affine2::Translate({kSpritePad - lo.x, kSpritePad - lo.y}) * shape;
        laterQueue.push_back(std::move(job));
      }
      laterCopy = {};
      laterCopy.later = true;
      return laterCopy;
    }
    if (budgeted && !preparing && rasterSeconds >= kRasterBudgetSeconds) {
      deferredCopy = {};
      deferredCopy.deferred = true;
      return deferredCopy;
    }
    CachedSprite c;
    c.w = static_cast<int>(std::ceil(hi.x - lo.x)) + 2 * kSpritePad;
    c.h = static_cast<int>(std::ceil(hi.y - lo.y)) + 2 * kSpritePad;
    c.toTexel = Affine2::Translate({kSpritePad - lo.x, kSpritePad - lo.y}) * shape;
    c.lastFrame = frame;
    if (preparing) {
      // Rasterised with the rest of the scene's copies when the walk is done (FinishPrepare).
      if (pendingKeys.emplace(key, pending.size()).second) {
        PendingCopy job;
        job.key = key;
        job.sprite = &sprite;
        job.keep = drawing;
        job.copy = std::move(c);
        pending.push_back(std::move(job));
      }
      deferredCopy = {};
      deferredCopy.deferred = true;
      return deferredCopy;
    }
    const Uint64 rasterStart = SDL_GetPerformanceCounter();
    bool rasterised = false;
    try {
      rasterised = RasteriseSprite(sprite, c.toTexel, c.w, c.h, rasterPixels);
    } catch (const std::bad_alloc&) {
      rasterPixels = {};
    }
    CachedSprite& stored = StoreCopy(sprite, key, std::move(c), rasterised, rasterPixels,
                                     rasterised ? "" : "out of memory for its pixels");
    rasterSeconds += static_cast<double>(SDL_GetPerformanceCounter() - rasterStart) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    return stored;
  }

  // Files a rasterised copy under `key` (a copy that could not be made is filed too, so it is
  // not retried every frame). A window's software painter blends copies straight from their
  // pixels and makes a copy's texture only when SDL has to draw it (TextureOf); otherwise the
  // texture is made now.
  CachedSprite& StoreCopy(const Sprite& sprite, const SpriteKey& key, CachedSprite c,
                          bool rasterised, std::vector<Uint32>& pixels, const std::string& error) {
    std::string why = rasterised ? "" : error;
    if (rasterised && directWindow && c.w <= 0xffff) {
      if (c.pixels.empty()) c.pixels = std::move(pixels);
      if (c.spans.empty()) FindSpans(c);
      c.made = true;
      c.bytes = static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
    } else if (rasterised) {
      c.texture = MakeCopyTexture(c.w, c.h, pixels.data());
      c.made = c.texture != nullptr;
      c.bytes = static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
      if (!c.made) why = SDL_GetError();
    }
    if (!c.made)
      Debug::LogWarning("sprite \"" + sprite.name + "\" is not drawn at " + std::to_string(c.w) +
                        " x " + std::to_string(c.h) + " pixels: " + why);
    if (spriteBytes + c.bytes > kSpriteCacheBytes) EvictSprites(frame);
    spriteBytes += c.bytes;
    return sprites.emplace(key, std::move(c)).first->second;
  }

  SDL_Texture* MakeCopyTexture(int w, int h, const Uint32* pixels) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  // The copy's texture, made from its pixels on first use when it was kept as pixels only.
  SDL_Texture* TextureOf(CachedSprite& c, const Sprite& sprite) {
    if (c.texture || c.pixels.empty() || c.textureFailed) return c.texture;
    c.texture = MakeCopyTexture(c.w, c.h, c.pixels.data());
    if (!c.texture) {
      c.textureFailed = true;
      Debug::LogWarning("sprite \"" + sprite.name + "\" is not drawn at " + std::to_string(c.w) +
                        " x " + std::to_string(c.h) + " pixels: " + SDL_GetError());
      return nullptr;
    }
    const size_t more = static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
    c.bytes += more;
    spriteBytes += more;
    return c.texture;
  }

  // Rasterises the copies the Prepare walk asked for, largest first, on worker threads, then
  // makes their textures here (SDL's renderer belongs to this thread).
  void FinishPrepare() {
    lastPrepareCopies = pending.size();
    RasteriseCopies(pending, PrepareThreads(pending.size()), directWindow != nullptr);
    for (PendingCopy& job : pending)
      StoreCopy(*job.sprite, job.key, std::move(job.copy), job.rasterised, job.pixels, job.error);
    pending.clear();
    pendingKeys.clear();
  }

  static unsigned PrepareThreads(size_t copies) {
    return static_cast<unsigned>(
        std::min<size_t>({kMaxPrepareThreads, UsableCores(), std::max<size_t>(copies, 1)}));
  }

  // Rasterises `pending` on `threads` threads (this one among them). Touches nothing but the
  // jobs, so it may run off the renderer's thread. `keepPixels`: a window's software painter,
  // which blends copies from their pixels.
  static void RasteriseCopies(std::vector<PendingCopy>& pending, unsigned threads, bool keepPixels) {
    std::vector<size_t> order(pending.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto texels = [&](size_t i) {
      return static_cast<int64_t>(pending[i].copy.w) * pending[i].copy.h;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return texels(a) > texels(b); });
    // The jobs: whole copies, largest first, a large one cut into bands of rows.
    struct BandJob {
      size_t copy;
      int rowBegin, rowEnd;
    };
    std::vector<BandJob> jobs;
    for (size_t i : order) {
      PendingCopy& job = pending[i];
      const int ss = SupersampleOf(job.copy.w, job.copy.h);
      const int64_t samples = texels(i) * ss * ss;
      const int bands = static_cast<int>(std::clamp<int64_t>(samples / kBandSamples, 1, std::max(1u, threads)));
      job.bandsLeft->store(bands);
      for (int b = 0; b < bands; ++b)
        jobs.push_back({i, job.copy.h * b / bands, job.copy.h * (b + 1) / bands});
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t n; (n = next.fetch_add(1)) < jobs.size();) {
        const BandJob& band = jobs[n];
        PendingCopy& job = pending[band.copy];
        try {
          std::call_once(*job.laidOut, [&] {
            BuildCopyGeometry(*job.sprite, job.copy.toTexel, job.copy.w, job.copy.h, job.geometry);
            job.pixels.assign(static_cast<size_t>(job.copy.w) * static_cast<size_t>(job.copy.h), 0);
          });
          if (!job.failed->load())
            RasteriseRows(job.geometry, job.copy.w, job.copy.h, band.rowBegin, band.rowEnd, job.pixels.data());
        } catch (const std::bad_alloc&) {
          job.failed->store(true);  // the copy is filed as not made, with the reason
        }
        if (job.bandsLeft->fetch_sub(1) != 1) continue;
        // The copy's last band: it is whole.
        job.geometry = {};
        job.rasterised = !job.failed->load();
        if (!job.rasterised) {
          job.error = "out of memory for its pixels";
          continue;
        }
        if (keepPixels && job.copy.w <= 0xffff) {
          job.copy.pixels = std::move(job.pixels);
          FindSpans(job.copy);
        }
      }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min<size_t>(threads, jobs.size()); ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer helpers; this thread still does the rest
      }
    }
    work();
    for (std::thread& t : helpers) t.join();
  }

  // Copies made ahead (PrepareAhead) are filed once their worker is done; `wait`: join it
  // even when it is still rasterising (a scene load that needs them now).
  void CollectAhead(bool wait) {
    if (!aheadWorker.joinable()) return;
    if (!wait && !aheadDone.load()) return;
    aheadWorker.join();
    size_t filed = 0;
    for (PendingCopy& job : ahead) {
      if (sprites.contains(job.key)) continue;  // a frame made it meanwhile
      CachedSprite& stored =
          StoreCopy(*job.sprite, job.key, std::move(job.copy), job.rasterised, job.pixels, job.error);
      stored.heldUntil = frame + kAheadKeepFrames;
      ++filed;
    }
    Debug::Log("sprite copies made ahead: " + std::to_string(filed) + " in " +
               std::to_string(static_cast<int>(std::lround(aheadSeconds * 1000))) + " ms");
    ahead.clear();
    aheadDone.store(false);
  }

  // The turned copies the worker finished are filed (`wait`: join it even when it is still
  // rasterising). StartLater, at the end of a frame, hands it what was asked for since.
  void CollectLater(bool wait) {
    if (laterWorker.joinable()) {
      if (!wait && !laterDone.load()) return;
      laterWorker.join();
      for (PendingCopy& job : later) {
        laterKeys.erase(job.key);
        if (sprites.contains(job.key)) continue;
        CachedSprite& stored =
            StoreCopy(*job.sprite, job.key, std::move(job.copy), job.rasterised, job.pixels, job.error);
        stored.lastFrame = frame;
      }
      later.clear();
    }
  }

  void StartLater() {
    if (laterWorker.joinable() || laterQueue.empty()) return;
    later = std::move(laterQueue);
    laterQueue.clear();
    laterDone.store(false);
    try {
      laterWorker = std::thread([this] {
#ifdef __linux__
        // The frames come first: the copies are made with what time they leave.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
        RasteriseCopies(later, 1, true);
        laterDone.store(true);
      });
    } catch (const std::system_error&) {
      // No thread to spare: the frames make them themselves.
      for (PendingCopy& job : later) laterKeys.erase(job.key);
      later.clear();
      mapsTurnedLaterRefused = true;
    }
  }

  void StartAhead() {
    ahead = std::move(pending);
    pending.clear();
    pendingKeys.clear();
    if (ahead.empty()) return;
    // One core is left to the frames that go on meanwhile, and the workers yield to them.
    const unsigned threads = std::max(1u, std::min(PrepareThreads(ahead.size()), UsableCores() - 1));
    const bool keepPixels = directWindow != nullptr;
    aheadDone.store(false);
    try {
      aheadWorker = std::thread([this, threads, keepPixels] {
#ifdef __linux__
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
      const auto t0 = std::chrono::steady_clock::now();
      RasteriseCopies(ahead, threads, keepPixels);
      aheadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      aheadDone.store(true);
      });
    } catch (const std::system_error&) {
      ahead.clear();  // no thread to spare: the scene makes its copies when it loads
    }
  }

  void EvictSprites(int64_t olderThan) {
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.lastFrame < olderThan && it->second.heldUntil <= frame) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        spriteBytes -= it->second.bytes;
        it = sprites.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Draws a sprite item through `toOutput`, an affine map from the item's space (world or
  // canvas units) to output pixels.
  template <class Map>
  void DrawSprite(const SpriteDraw& d, Map toOutput) {
    const Sprite& sprite = *d.sprite;
    const Affine2& m = d.matrix;
    // Sprite units to output pixels, as an origin and the images of the unit axes.
    const Vec2 o = toOutput(m.Apply({0, 0}));
    const Vec2 ax = toOutput(m.Apply({1, 0})) - o;
    const Vec2 ay = toOutput(m.Apply({0, 1})) - o;
    const float lx = std::hypot(ax.x, ax.y), ly = std::hypot(ay.x, ay.y);
    if (!(lx > 1e-4f) || !(ly > 1e-4f) || !std::isfinite(lx) || !std::isfinite(ly)) return;
    {
      // Nothing to draw (and no copy to make) when what the triangles cover is off screen.
      const Rect e = sprite.extent;
      const Vec2 corners[4] = {o + ax * e.x + ay * e.y, o + ax * (e.x + e.w) + ay * e.y,
                               o + ax * e.x + ay * (e.y + e.h),
                               o + ax * (e.x + e.w) + ay * (e.y + e.h)};
      Vec2 lo = corners[0], hi = corners[0];
      for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      constexpr float kMargin = 2;  // the copy's padding and rounding
      if (hi.x < cull.x - kMargin || hi.y < cull.y - kMargin || lo.x > cull.x + cull.w + kMargin ||
          lo.y > cull.y + cull.h + kMargin)
        return;
    }
    const SDL_Color tint = ToSdl(d.tint);
    // Texture right and down, in output pixels.
    const Vec2 u{ax.x / lx, ax.y / lx};
    const Vec2 v{-ay.x / ly, -ay.y / ly};
    const bool upright = std::abs(u.y) < 1e-4f && std::abs(v.x) < 1e-4f;
    const bool sheared = std::abs(u.x * v.x + u.y * v.y) > 0.01f;
    SpriteKey key{sprite.id, ScaleStep(lx), ScaleStep(ly), -1};
    if (!upright && !sheared && softwareRenderer) {
      // The software renderer maps turned quads pixel by pixel, several times slower than a
      // blit; it gets copies rasterised at the nearest of a set of angles instead.
      const bool mirrored = u.x * v.y - u.y * v.x < 0;
      const float angle = std::atan2(mirrored ? -u.y : u.y, mirrored ? -u.x : u.x);
      const int step = static_cast<int>(std::lround(angle / kAngleStep));
      key.turn = (step % kAngleSteps + kAngleSteps) % kAngleSteps + (mirrored ? kAngleSteps : 0);
      const Rect e = sprite.extent;
      if ((e.w * StepScale(key.stepX) + 3) * (e.h * StepScale(key.stepY) + 3) > kMaxTurnedTexels)
        key.turn = -1;
    }
    if (preparing) drawing = d.sprite;
    drawnSprite = &d.sprite;
    CachedSprite* copy = &SpriteTexture(sprite, key);
    drawnSprite = nullptr;
    if (preparing) {
      drawing = nullptr;
      return;
    }
    if (copy->later) {
      // Its turned copy is being made: mapped from the upright one for now.
      key.turn = -1;
      copy = &SpriteTexture(sprite, key);
    }
    CachedSprite& c = *copy;
    if (c.deferred) {
      // Its triangles for now, tinted; Paint sends the batch before the next item.
      for (const Vertex& vert : sprite.triangles) {
        const Vec2 p = o + ax * vert.position.x + ay * vert.position.y;
        const Color k{vert.color.r * d.tint.r, vert.color.g * d.tint.g, vert.color.b * d.tint.b,
                      vert.color.a * d.tint.a};
        batch.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(k), {0, 0}});
      }
      return;
    }
    if (!c.made) return;
    // Where the copy's corners land: texel space back to sprite units, then to output.
    const Affine2 fromTexel = c.toTexel.Inverse();
    auto at = [&](float tx, float ty) {
      const Vec2 p = fromTexel.Apply({tx, ty});
      return o + ax * p.x + ay * p.y;
    };
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    if (upright || key.turn >= 0) {
      // One blit. An upright copy is stretched to the exact size and mirrored by flags; a
      // turned copy is scaled evenly by what the rounded scale left over.
      const Vec2 a = at(0, 0), b = at(w, h);
      int flip = SDL_FLIP_NONE;
      if (upright) flip = (u.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (v.y < 0 ? SDL_FLIP_VERTICAL : 0);
      Vec2 topLeft{std::min(a.x, b.x), std::min(a.y, b.y)};
      Vec2 size{std::abs(b.x - a.x), std::abs(b.y - a.y)};
      if (key.turn >= 0) {
        // The sprite's origin sits on `o`; the copy is laid out around it.
        const float k = std::sqrt(lx * ly / (StepScale(key.stepX) * StepScale(key.stepY)));
        const Vec2 originTexel = c.toTexel.Apply({0, 0});
        topLeft = o - originTexel * k;
        size = {w * k, h * k};
      }
      // Whole pixels: the software renderer would otherwise cut the fractions off and move
      // the sprite by up to a pixel.
      const float left = std::round(topLeft.x), top = std::round(topLeft.y);
      const SDL_FRect dst{left, top, std::round(topLeft.x + size.x) - left,
                          std::round(topLeft.y + size.y) - top};
      if (direct && !c.pixels.empty()) {
        BlendCopy(c, SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                              static_cast<int>(dst.w), static_cast<int>(dst.h)},
                  (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, tint);
        return;
      }
      RunBlends();
      SDL_Texture* texture = TextureOf(c, sprite);
      if (!texture) return;
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, 0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
      return;
    }
    // Turned on a renderer that maps quads itself, or sheared: a textured quad.
    const Vec2 tl = at(0, 0), tr = at(w, 0), br = at(w, h), bl = at(0, h);
    if (FillsDirectly() && !c.pixels.empty() && direct->format->Amask == 0) {
      // Mapped with the copies, as SDL would map it there (BlitQuadAsSdl).
      const RasterQuad quad{{tl.x, tr.x, br.x, bl.x}, {tl.y, tr.y, br.y, bl.y}, c.pixels.data(),
                            c.w, c.h, tint.r, tint.g, tint.b, tint.a};
      if (blender->AddQuad(quad)) return;
    }
    RunBlends();
    SDL_Texture* texture = TextureOf(c, sprite);
    if (!texture) return;
    const SDL_Vertex quad[4] = {{{tl.x, tl.y}, tint, {0, 0}},
                                {{tr.x, tr.y}, tint, {1, 0}},
                                {{br.x, br.y}, tint, {1, 1}},
                                {{bl.x, bl.y}, tint, {0, 1}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer, texture, quad, 4, kQuad, 6);
  }

  // Blends a copy into the window surface, stretched to `dst` by nearest texel, mirrored as
  // asked, tinted, within this frame's clip: SDL's own blend of a tinted straight-alpha
  // source, src * a + dst * (1 - a) per channel. Queued: the blend is done by RunBlends.
  void BlendCopy(const CachedSprite& c, const SDL_Rect& dst, bool flipX, bool flipY, SDL_Color tint) {
    if (dst.w <= 0 || dst.h <= 0) return;
    const int x0 = std::max(dst.x, clip.x), x1 = std::min(dst.x + dst.w, clip.x + clip.w);
    const int y0 = std::max(dst.y, clip.y), y1 = std::min(dst.y + dst.h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1 || tint.a == 0) return;
    blender->Add(CopyBlend{c.pixels.data(), c.spans.data(), c.w, c.h, dst.x, dst.y, dst.w, dst.h,
                           x0, x1, y0, y1, flipX, flipY, tint.r, tint.g, tint.b, tint.a});
  }

  // Whether triangles are filled into the window surface with the copies instead of by SDL:
  // the frame is the whole surface, so SDL's clip is the surface's own (letterboxed windows go
  // through SDL), and its rows are packed.
  bool FillsDirectly() const {
    return direct && blender && frameClip.x == 0 && frameClip.y == 0 && frameClip.w == direct->w &&
           frameClip.h == direct->h && direct->pitch == 4 * direct->w;
  }

  // The queued copies, blended into the window surface before SDL draws over them. SDL's own
  // queue goes first: it holds what lies under them.
  void RunBlends() {
    if (!blender || blender->Empty() || !direct) return;
    SDL_RenderFlush(renderer);
    blender->Run(static_cast<uint8_t*>(direct->pixels), direct->pitch, direct->w, direct->h);
  }

  void DrawText(const TextRun& run, float canvasToOutput, Vec2 canvasOriginOutput) {
    const int pixels =
        std::min(kMaxFontPixels, static_cast<int>(std::lround(run.fontSize * canvasToOutput)));
    if (pixels < 1) return;
    const int wrap =
        run.box.w > 0 ? std::max(1, static_cast<int>(std::floor(run.box.w * canvasToOutput))) : 0;
    CachedText* t = TextTexture(run, pixels, wrap);
    if (!t || preparing) return;
    RunBlends();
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
    if (run.hasClip) {
      const Vec2 a = toOut({run.clip.x, run.clip.y + run.clip.h});
      const Vec2 b = toOut({run.clip.x + run.clip.w, run.clip.y});
      const SDL_Rect own{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                         static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
      SDL_Rect both;
      if (!SDL_IntersectRect(&own, &frameClip, &both)) return;
      SDL_RenderSetClipRect(renderer, &both);
      SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
      SDL_RenderSetClipRect(renderer, &frameClip);
      return;
    }
    SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
  }
};

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontOptions& fonts)
    : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    impl_->softwareRenderer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (impl_->softwareRenderer) impl_->directWindow = SDL_RenderGetWindow(renderer);
    if (impl_->directWindow)
      impl_->blender = std::make_unique<BandedCopyBlender>(std::min(UsableCores(), kMaxBlendThreads));
    impl_->budgeted = SDL_RenderGetWindow(renderer) != nullptr;
    if (info.max_texture_width > 0)
      impl_->maxTexture = std::min(impl_->maxTexture, info.max_texture_width);
    if (info.max_texture_height > 0)
      impl_->maxTexture = std::min(impl_->maxTexture, info.max_texture_height);
  }
  impl_->OpenFonts(fonts);
  impl_->cjkPath = fonts.cjk;
  // Layouts measure with the faces that draw them.
  Impl* m = impl_.get();
  TextMetrics::SetMeasurer([m](std::string_view text, const TextStyle& style) -> float {
    const int px = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, kMaxFontPixels);
    TTF_Font* f = m->FontFor(text, style.font, style.bold);
    if (!f || text.empty()) return TextMetrics::EstimateLineWidth(text, style);
    TTF_SetFontSize(f, px);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0)
      return TextMetrics::EstimateLineWidth(text, style);
    return static_cast<float>(w) * style.fontSize / static_cast<float>(px);
  });
}

SdlPainter::~SdlPainter() { TextMetrics::SetMeasurer(nullptr); }

const std::string& SdlPainter::fontError() const {
  return impl_->fontError;
}

void SdlPainter::EndFrame() {
  impl_->CollectAhead(false);
  ++impl_->frame;
  impl_->Evict(impl_->frame - kTextKeepFrames);
  // A busy battle keeps thousands of copies; walking them all every frame cost more than the
  // memory a copy holds a few frames longer.
  if (impl_->frame % kSpriteEvictEveryFrames == 0) impl_->EvictSprites(impl_->frame - kSpriteKeepFrames);
}

void SdlPainter::Prepare(const DrawList& list, const CameraView* view, Vec2 designSize,
                         const Letterbox& box) {
  Impl& m = *impl_;
  const auto t0 = std::chrono::steady_clock::now();
  m.CollectAhead(true);  // what was made ahead is used, not made again
  m.CollectLater(true);
  Walk(list, view, designSize, box);
  m.FinishPrepare();
  m.preparing = false;
  if (!m.budgeted) return;  // a window's painter: the log says what a scene load still made
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  Debug::Log("scene prepared: " + std::to_string(m.lastPrepareCopies) + " sprite copies made in " +
             std::to_string(static_cast<int>(std::lround(ms))) + " ms");
}

void SdlPainter::PrepareAhead(const DrawList& list, const CameraView* view, Vec2 designSize,
                              const Letterbox& box) {
  Impl& m = *impl_;
  m.CollectAhead(true);
  m.preparingAhead = true;
  Walk(list, view, designSize, box);
  m.preparingAhead = false;
  m.preparing = false;
  m.StartAhead();
}

void SdlPainter::Walk(const DrawList& list, const CameraView* view, Vec2 designSize,
                      const Letterbox& box) {
  Impl& m = *impl_;
  m.preparing = true;
  m.cull = {std::round(box.x), std::round(box.y), std::round(box.w), std::round(box.h)};
  if (view) {
    auto worldToOutput = [&](Vec2 w) { return box.ToOutput(view->WorldToScreen(w), designSize); };
    for (const DrawItem& item : list.worldItems())
      if (item.kind == DrawItem::Kind::Sprite) m.DrawSprite(list.SpriteOf(item), worldToOutput);
  }
  for (const CanvasLayer& layer : list.canvases()) {
    const float toOutput = layer.scaleFactor * box.scale;
    const Vec2 origin = box.ToOutput({designSize.x / 2, designSize.y / 2}, designSize);
    auto canvasToOutput = [&](Vec2 c) {
      return Vec2{origin.x + c.x * toOutput, origin.y - c.y * toOutput};
    };
    for (const DrawItem& item : list.ItemsOf(layer)) {
      if (item.kind == DrawItem::Kind::Sprite) m.DrawSprite(list.SpriteOf(item), canvasToOutput);
      if (item.kind == DrawItem::Kind::Text && !m.preparingAhead)
        m.DrawText(list.TextOf(item), toOutput, origin);
    }
  }
}

void SdlPainter::Paint(const DrawList& list, const CameraView* view, Vec2 designSize,
                       const Letterbox& box) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  m.CollectAhead(false);
  m.CollectLater(false);
  m.rasterSeconds = 0;
  const SDL_Rect clip{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                      static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
  m.clip = clip;
  m.cull = {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
            static_cast<float>(clip.h)};
  m.direct = nullptr;
  if (m.directWindow && !SDL_GetRenderTarget(r)) {
    // Asked each frame: the window surface is replaced when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(m.directWindow);
    if (surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xff0000 &&
        surface->format->Gmask == 0xff00 && surface->format->Bmask == 0xff && !SDL_MUSTLOCK(surface))
      m.direct = surface;
    if (m.direct) {
      // The blend reads and writes pixels inside the output only.
      SDL_Rect whole{0, 0, surface->w, surface->h};
      SDL_IntersectRect(&m.clip, &whole, &m.clip);
    }
  }
  m.frameClip = clip;
  m.mapsTurnedLater = m.budgeted && !m.mapsTurnedLaterRefused && m.FillsDirectly() &&
                      m.direct->format->Amask == 0;
  const SDL_Color bg = view ? ToSdl(view->backgroundColor) : SDL_Color{0, 0, 0, 255};
  if (m.FillsDirectly()) {
    // The frame is the whole surface: cleared to the background with the copies, band by band,
    // each band just before what is drawn over it, as SDL's clear and fill write it.
    m.blender->AddSolid(SDL_MapRGBA(m.direct->format, bg.r, bg.g, bg.b, 255), 0, 0, m.direct->w, m.direct->h);
    SDL_RenderSetClipRect(r, &clip);
  } else {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderSetClipRect(r, &clip);
    if (view) {
      SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
      SDL_RenderFillRect(r, &clip);
    }
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  if (view) {
    auto worldToOutput = [&](Vec2 w) { return box.ToOutput(view->WorldToScreen(w), designSize); };
    for (const DrawItem& item : list.worldItems()) {
      if (item.kind == DrawItem::Kind::Sprite) {
        m.Flush();
        m.DrawSprite(list.SpriteOf(item), worldToOutput);
      } else {
        m.AddTriangles(list.VerticesOf(item), worldToOutput);
      }
    }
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
      } else if (item.kind == DrawItem::Kind::Sprite) {
        m.Flush();
        m.DrawSprite(list.SpriteOf(item), canvasToOutput);
      } else {
        m.AddTriangles(list.VerticesOf(item), canvasToOutput);
      }
    }
    m.Flush();
  }
  m.RunBlends();
  m.mapsTurnedLater = false;
  m.StartLater();
  SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
