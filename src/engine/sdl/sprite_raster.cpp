#include "engine/sdl/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#define BW_RASTER_SSE2 1
#endif

namespace engine {
namespace {

// Positions carry one fractional bit, so sample points sit on pixel centres.
constexpr int kRasterFracBits = 1;

struct RasterPoint {
  int x, y;
};

uint32_t ColorBitsOf(const RasterVertex& v) {
  uint32_t bits;
  std::memcpy(&bits, &v.r, sizeof bits);
  return bits;
}

bool SameRasterVertex(const RasterVertex& a, const RasterVertex& b) {
  return a.x == b.x && a.y == b.y && ColorBitsOf(a) == ColorBitsOf(b);
}

// The renderer names the vertices of a triangle by the earlier triangle's when they repeat
// one of them, so that two triangles sharing an edge can be seen to make a quadrilateral.
int RemapRasterIndex(const int prev[3], int k, const RasterVertex* v) {
  if (prev[0] == -1) return k;
  for (int i = 0; i < 3; ++i)
    if (SameRasterVertex(v[prev[i]], v[k])) return prev[i];
  return k;
}

// The renderer's test of two triangles that share two corners (the current one `k`, the one
// held back `prev`) for an axis-aligned rectangle: the top-left and bottom-right corners among
// the current one's (a and b), then whether its third corner and the held one's both sit on a
// corner of the rectangle a and b span. `xOf` and `yOf` give a corner's position; `third` gets
// the two third corners.
template <class X, class Y>
bool SdlRectangleOf(const int k[3], const int prev[3], X xOf, Y yOf, int& a, int& b, int third[2]) {
  const float x0 = xOf(k[0]), y0 = yOf(k[0]), x1 = xOf(k[1]), y1 = yOf(k[1]), x2 = xOf(k[2]), y2 = yOf(k[2]);
  if (x0 <= x1 && y0 <= y1)
    a = (x0 <= x2 && y0 <= y2) ? k[0] : k[2];
  else
    a = (x1 <= x2 && y1 <= y2) ? k[1] : k[2];
  if (x0 >= x1 && y0 >= y1)
    b = (x0 >= x2 && y0 >= y2) ? k[0] : k[2];
  else
    b = (x1 >= x2 && y1 >= y2) ? k[1] : k[2];
  third[0] = (k[0] != a && k[0] != b) ? k[0] : (k[1] != a && k[1] != b) ? k[1] : k[2];
  third[1] = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
  for (int i = 0; i < 2; ++i) {
    const float x = xOf(third[i]), y = yOf(third[i]);
    if (!((xOf(a) == x && yOf(b) == y) || (yOf(a) == y && xOf(b) == x))) return false;
  }
  return true;
}

int64_t RasterCross(RasterPoint a, RasterPoint b, int64_t cx, int64_t cy) {
  return int64_t{b.x - a.x} * (cy - a.y) - int64_t{b.y - a.y} * (cx - a.x);
}

bool RasterTopLeft(RasterPoint a, RasterPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

uint32_t PackArgb(unsigned r, unsigned g, unsigned b, unsigned a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The surface blitter's per-pixel alpha blend (its MMX form): each channel, alpha included,
// is (src * alpha >> 8) + (dst * (255 - alpha) >> 8), with the source alpha's own factor 255.
inline void BlendTexel(uint32_t& d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  const uint32_t na = 255 - a;
  const uint32_t ra = (((s >> 24) * 255) >> 8) + (((d >> 24) * na) >> 8);
  const uint32_t rr = ((((s >> 16) & 0xff) * a) >> 8) + ((((d >> 16) & 0xff) * na) >> 8);
  const uint32_t rg = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * na) >> 8);
  const uint32_t rb = (((s & 0xff) * a) >> 8) + (((d & 0xff) * na) >> 8);
  d = PackArgb(rr, rg, rb, ra);
}

// floor(value / divisor) for a value that grows by a fixed step, kept as a quotient and a
// remainder so that no step divides (divisor > 0). Steps the span ends down the rows and the
// interpolated colours along them.
struct FloorStep {
  int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
  void Start(int64_t value, int64_t step, int64_t divisor) {
    d = divisor;
    q = FloorDiv(value, d);
    r = value - q * d;
    dq = FloorDiv(step, d);
    dr = step - dq * d;
  }
  void Next() {
    q += dq;
    r += dr;
    const int64_t over = r >= d;  // branchless: the carries come irregularly
    q += over;
    r -= over * d;
  }
};

// The rows of the surface `pixels` holds: [top, top + rows), within `width` x `height`.
struct RasterBand {
  int width, height, top, rows;
};

// A triangle's edge functions (the barycentric weights times the area) over its box of whole
// pixels cut to a band, sampled at pixel centres, and each row's covered span, as the renderer
// walks them: positions cut to whole pixels, the top-left rule for samples on an edge.
struct RasterEdges {
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  int64_t area = 0;  // twice the triangle's area in fixed point, positive
  int64_t stepX[3] = {}, stepY[3] = {};  // each edge function's steps per column and per row
  int64_t row[3] = {};  // the edge functions at the current row's first pixel
  int64_t least[3] = {};  // the least value of each inside the triangle: 0, or 1 off a top or left edge
  FloorStep bound[3];

  // False when the triangle is flat or nothing of its box lies in the band.
  bool Start(RasterPoint d0, RasterPoint d1, RasterPoint d2, const RasterBand& band) {
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    boxX = minX >> kRasterFracBits;
    boxY = minY >> kRasterFracBits;
    boxW = (maxX - minX) >> kRasterFracBits;
    boxH = (maxY - minY) >> kRasterFracBits;
    if (boxW <= 0 || boxH <= 0) return false;
    // (Cutting the box to the band as well only leaves out rows; every sample's edge values
    // are the same wherever the walk starts.)
    const int x0 = std::max(boxX, 0), y0 = std::max({boxY, 0, band.top});
    const int x1 = std::min(boxX + boxW, band.width);
    const int y1 = std::min({boxY + boxH, band.height, band.top + band.rows});
    if (x1 <= x0 || y1 <= y0) return false;  // (a band sees most of a long run's triangles here)
    area = RasterCross(d0, d1, d2.x, d2.y);
    if (area == 0) return false;
    boxX = x0;
    boxY = y0;
    boxW = x1 - x0;
    boxH = y1 - y0;
    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    const RasterPoint d[3] = {d0, d1, d2};
    const int64_t px = (int64_t{boxX} << kRasterFracBits) + (1 << kRasterFracBits) / 2;
    const int64_t py = (int64_t{boxY} << kRasterFracBits) + (1 << kRasterFracBits) / 2;
    for (int e = 0; e < 3; ++e) {
      // Edge e runs from the next corner to the one after it.
      const RasterPoint a = d[(e + 1) % 3], b = d[(e + 2) % 3];
      stepX[e] = sign * (int64_t{a.y - b.y} << kRasterFracBits);
      stepY[e] = sign * (int64_t{b.x - a.x} << kRasterFracBits);
      row[e] = sign * RasterCross(a, b, px, py);
      least[e] = RasterTopLeft(a, b, clockwise) ? 0 : 1;
      // Where the edge function reaches its least value along a row: x * stepX >= least - row,
      // so x >= -floor((row - least) / stepX) for a rising one, x <= floor((row - least) /
      // -stepX) for a falling one; a flat one holds on the whole row or none of it.
      if (stepX[e] != 0) bound[e].Start(row[e] - least[e], stepY[e], std::abs(stepX[e]));
    }
    return true;
  }
  // The current row's covered columns [lo, hi] from the box's left (none when lo > hi).
  void Span(int64_t& lo, int64_t& hi) const {
    lo = 0;
    hi = boxW - 1;
    for (int e = 0; e < 3; ++e) {
      if (stepX[e] > 0)
        lo = std::max(lo, -bound[e].q);
      else if (stepX[e] < 0)
        hi = std::min(hi, bound[e].q);
      else if (row[e] < least[e])
        hi = -1;
    }
  }
  void NextRow() {
    for (int e = 0; e < 3; ++e) {
      row[e] += stepY[e];
      bound[e].Next();
    }
  }
};

void FillRasterTriangle(uint32_t* pixels, const RasterBand& band, RasterPoint d0, RasterPoint d1,
                        RasterPoint d2, const RasterVertex& c0, const RasterVertex& c1,
                        const RasterVertex& c2, bool blend) {
  RasterEdges edges;
  if (!edges.Start(d0, d1, d2, band)) return;
  const bool uniform = ColorBitsOf(c0) == ColorBitsOf(c1) && ColorBitsOf(c1) == ColorBitsOf(c2);
  const int width = band.width;
  const int64_t area = edges.area;
  const int boxX = edges.boxX, boxY = edges.boxY, boxH = edges.boxH;
  const int64_t* stepX = edges.stepX;
  const int64_t* row = edges.row;
  const uint32_t flat = PackArgb(c0.r, c0.g, c0.b, c0.a);
  // Shaded triangles: each vertex's channels in the texel's byte order, and the colour's steps
  // per pixel as a quotient and a remainder of the area. Remainders of triangles as large as
  // copies get stay within 32 bits, so the four channels step together in one register.
  int64_t channel[3][4];
  int64_t colorStep[4] = {0, 0, 0, 0};
  const RasterVertex* corners[3] = {&c0, &c1, &c2};
  for (int e = 0; e < 3; ++e) {
    channel[e][0] = corners[e]->b;
    channel[e][1] = corners[e]->g;
    channel[e][2] = corners[e]->r;
    channel[e][3] = corners[e]->a;
    for (int c = 0; c < 4; ++c) colorStep[c] += stepX[e] * channel[e][c];
  }
#if BW_RASTER_SSE2
  const bool small = area < (int64_t{1} << 30);
  const double inverseArea = 1.0 / static_cast<double>(area);
  __m128i colorDq = _mm_setzero_si128(), colorDr = _mm_setzero_si128();
  __m128i areaVec = _mm_setzero_si128(), areaLess1 = _mm_setzero_si128();
  if (!uniform && small) {
    alignas(16) int32_t dq[4], dr[4];
    for (int c = 0; c < 4; ++c) {
      const int64_t q = FloorDiv(colorStep[c], area);
      dq[c] = static_cast<int32_t>(q);
      dr[c] = static_cast<int32_t>(colorStep[c] - q * area);
    }
    colorDq = _mm_load_si128(reinterpret_cast<const __m128i*>(dq));
    colorDr = _mm_load_si128(reinterpret_cast<const __m128i*>(dr));
    areaVec = _mm_set1_epi32(static_cast<int32_t>(area));
    areaLess1 = _mm_set1_epi32(static_cast<int32_t>(area - 1));
  }
#endif
  for (int y = 0; y < boxH; ++y, edges.NextRow()) {
    int64_t lo, hi;
    edges.Span(lo, hi);
    if (lo > hi) continue;
    uint32_t* out =
        pixels + static_cast<size_t>(boxY + y - band.top) * static_cast<size_t>(width) + boxX;
    if (uniform) {
      if (blend) {
        for (int64_t x = lo; x <= hi; ++x) BlendTexel(out[x], flat);
      } else {
        std::fill(out + lo, out + hi + 1, flat);
      }
      continue;
    }
    // The colour at the span's first pixel, channel by channel (b, g, r, a: the texel's byte
    // order), then its steps along the row.
    int64_t numerator[4];
    for (int c = 0; c < 4; ++c) {
      numerator[c] = 0;
      for (int e = 0; e < 3; ++e) numerator[c] += (row[e] + lo * stepX[e]) * channel[e][c];
    }
#if BW_RASTER_SSE2
    if (small) {
      alignas(16) int32_t q[4], r[4];
      for (int c = 0; c < 4; ++c) {
        // numerator / area through the reciprocal, set right by the remainder (a division
        // per channel and row would cost more than the row's pixels).
        int64_t quotient = static_cast<int64_t>(static_cast<double>(numerator[c]) * inverseArea);
        int64_t rest = numerator[c] - quotient * area;
        while (rest < 0) {
          --quotient;
          rest += area;
        }
        while (rest >= area) {
          ++quotient;
          rest -= area;
        }
        q[c] = static_cast<int32_t>(quotient);
        r[c] = static_cast<int32_t>(rest);
      }
      __m128i vq = _mm_load_si128(reinterpret_cast<const __m128i*>(q));
      __m128i vr = _mm_load_si128(reinterpret_cast<const __m128i*>(r));
      for (int64_t x = lo; x <= hi; ++x) {
        const __m128i words = _mm_packs_epi32(vq, vq);
        const uint32_t texel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        if (blend)
          BlendTexel(out[x], texel);
        else
          out[x] = texel;
        vr = _mm_add_epi32(vr, colorDr);
        const __m128i over = _mm_cmpgt_epi32(vr, areaLess1);  // -1 where the remainder passed the area
        vq = _mm_sub_epi32(_mm_add_epi32(vq, colorDq), over);
        vr = _mm_sub_epi32(vr, _mm_and_si128(over, areaVec));
      }
      continue;
    }
#endif
    FloorStep ch[4];
    for (int c = 0; c < 4; ++c) ch[c].Start(numerator[c], colorStep[c], area);
    for (int64_t x = lo; x <= hi; ++x) {
      const uint32_t texel = static_cast<uint32_t>(ch[0].q) | static_cast<uint32_t>(ch[1].q) << 8 |
                             static_cast<uint32_t>(ch[2].q) << 16 | static_cast<uint32_t>(ch[3].q) << 24;
      if (blend)
        BlendTexel(out[x], texel);
      else
        out[x] = texel;
      for (FloorStep& s : ch) s.Next();
    }
  }
}

// A rectangle of one colour, as the renderer fills it: its corners cut to whole pixels, blended
// with the fill arithmetic (premultiplied source, x * y / 255), whatever the draw blend mode.
void FillRasterRect(uint32_t* pixels, const RasterBand& band, float fx, float fy, float fw, float fh,
                    const RasterVertex& c) {
  const int width = band.width;
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  const int w = std::max(static_cast<int>(fw), 1), h = std::max(static_cast<int>(fh), 1);
  const int x0 = std::max(x, 0), y0 = std::max({y, 0, band.top});
  const int x1 = std::min(x + w, width), y1 = std::min({y + h, band.height, band.top + band.rows});
  if (x1 <= x0 || y1 <= y0) return;
  const unsigned a = c.a, inva = 255 - a;
  const unsigned r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
  for (int yy = y0; yy < y1; ++yy) {
    uint32_t* out = pixels + static_cast<size_t>(yy - band.top) * static_cast<size_t>(width);
    if (a == 255) {
      std::fill(out + x0, out + x1, PackArgb(r, g, b, 255));
      continue;
    }
    for (int xx = x0; xx < x1; ++xx) {
      const uint32_t d = out[xx];
      out[xx] = PackArgb(inva * ((d >> 16) & 0xff) / 255 + r, inva * ((d >> 8) & 0xff) / 255 + g,
                         inva * (d & 0xff) / 255 + b, inva * (d >> 24) / 255 + a);
    }
  }
}

RasterPoint RasterPointOf(const RasterVertex& v) {
  return {static_cast<int>(v.x) * (1 << kRasterFracBits),
          static_cast<int>(v.y) * (1 << kRasterFracBits)};
}

void FillRasterTriangleOf(uint32_t* pixels, const RasterBand& band, const RasterVertex* v,
                          const int k[3], bool blend) {
  FillRasterTriangle(pixels, band, RasterPointOf(v[k[0]]), RasterPointOf(v[k[1]]),
                     RasterPointOf(v[k[2]]), v[k[0]], v[k[1]], v[k[2]], blend);
}

}  // namespace

void FillTrianglesAsSdl(uint32_t* pixels, int width, int height, const RasterVertex* v, size_t count,
                        bool blend, int bandTop, int bandRows) {
  if (bandRows < 0) bandRows = height - bandTop;
  if (!pixels || width <= 0 || height <= 0 || bandRows <= 0 || count < 3 || count % 3 != 0) return;
  const RasterBand band{width, height, bandTop, bandRows};
  // Each triangle is held back one step: with the next it may make a rectangle.
  int prev[3] = {-1, -1, -1};
  for (size_t i = 0; i < count; i += 3) {
    const int base = static_cast<int>(i);
    const int k0 = RemapRasterIndex(prev, base, v);
    const int k1 = RemapRasterIndex(prev, base + 1, v);
    const int k2 = RemapRasterIndex(prev, base + 2, v);
    if (prev[0] == -1) {
      prev[0] = k0;
      prev[1] = k1;
      prev[2] = k2;
      continue;
    }
    int shared = 0;
    for (int p : prev)
      if (p == k0 || p == k1 || p == k2) ++shared;
    bool quad = shared == 2;
    int a = -1, b = -1;
    if (quad) {
      const int k[3] = {k0, k1, k2};
      int third[2];
      quad = SdlRectangleOf(k, prev, [&](int at) { return v[at].x; }, [&](int at) { return v[at].y; }, a, b, third);
      if (quad) {
        const uint32_t col = ColorBitsOf(v[a]);
        quad = col == ColorBitsOf(v[b]) && col == ColorBitsOf(v[third[0]]) && col == ColorBitsOf(v[third[1]]);
      }
    }
    if (quad) {
      const float fx = v[a].x, fy = v[a].y;
      const float fw = v[b].x - fx, fh = v[b].y - fy;
      if (fw != 0.0f && fh != 0.0f) {
        FillRasterRect(pixels, band, fx, fy, fw, fh, v[k0]);
        // The renderer switches its draw blend mode to blending for the rectangle and keeps it
        // for the rest of the call.
        blend = true;
      }
      prev[0] = -1;
      continue;
    }
    FillRasterTriangleOf(pixels, band, v, prev, blend);
    prev[0] = k0;
    prev[1] = k1;
    prev[2] = k2;
  }
  if (prev[0] != -1) FillRasterTriangleOf(pixels, band, v, prev, blend);
}

bool FillTrianglesWithSdl(uint32_t* pixels, int width, int height, const RasterVertex* v,
                          size_t count, bool blend, bool xrgb) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, width, height, 32, width * 4, xrgb ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    SDL_FreeSurface(surface);
    return false;
  }
  std::vector<SDL_Vertex> verts;
  verts.reserve(count);
  for (size_t i = 0; i < count; ++i)
    verts.push_back(SDL_Vertex{{v[i].x, v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {0, 0}});
  SDL_SetRenderDrawBlendMode(r, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const bool ok =
      SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(count), nullptr, 0) == 0 &&
      SDL_RenderFlush(r) == 0;
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return ok;
}

namespace {

struct RasterTint {
  uint8_t r, g, b, a;
};

// Pixels [i0, i1) of `out`, pixel i from texel(i), a pixel at a time.
template <class Texel>
void BlendRowScalar(Texel texel, uint32_t* out, int i0, int i1, RasterTint tint) {
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const unsigned tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
  for (int i = i0; i < i1; ++i) {
    const uint32_t s = texel(i);
    unsigned a = s >> 24;
    if (a == 0) continue;
    unsigned r = (s >> 16) & 0xff, g = (s >> 8) & 0xff, b = s & 0xff;
    if (!plain) {
      a = a * ta / 255;
      r = r * tr / 255;
      g = g * tg / 255;
      b = b * tb / 255;
      if (a == 0) continue;
    }
    if (a == 255) {
      out[i] = 0xff000000u | (r << 16) | (g << 8) | b;
      continue;
    }
    const uint32_t d = out[i];
    const unsigned na = 255 - a;
    r = (r * a + ((d >> 16) & 0xff) * na) / 255;
    g = (g * a + ((d >> 8) & 0xff) * na) / 255;
    b = (b * a + (d & 0xff) * na) / 255;
    out[i] = 0xff000000u | (r << 16) | (g << 8) | b;
  }
}

void BlendCopyRowScalar(const uint32_t* src, const int* columns, uint32_t* out, int i0, int i1,
                        RasterTint tint) {
  BlendRowScalar([&](int i) { return src[columns[i]]; }, out, i0, i1, tint);
}

// Pixel i from texel0[i], or texel0[-i] when mirrored.
void BlendStraightRowScalar(const uint32_t* texel0, bool mirrored, uint32_t* out, int i0, int i1,
                            RasterTint tint) {
  if (mirrored)
    BlendRowScalar([&](int i) { return *(texel0 - i); }, out, i0, i1, tint);
  else
    BlendRowScalar([&](int i) { return texel0[i]; }, out, i0, i1, tint);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BW_BLEND_AVX2 1
// The same eight pixels at a time. The blend needs no cases: (s * 255 + d * 0) / 255 is s
// and (s * 0 + d * 255) / 255 is d, and x / 255 is (x + 1 + (x >> 8)) >> 8 for every x up to
// 255 * 255, so each pixel comes out as the scalar row makes it.
struct Avx2Blend {
  __m256i zero, one, full, opaque, tint16;
  bool plain;
};

__attribute__((target("avx2"))) inline Avx2Blend Avx2BlendOf(RasterTint tint) {
  return {_mm256_setzero_si256(), _mm256_set1_epi16(1), _mm256_set1_epi16(255),
          _mm256_set1_epi32(static_cast<int>(0xff000000u)),
          _mm256_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a, tint.b,
                            tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a),
          tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255};
}

// Eight texels `s` blended into out[0, 8) (not all of them transparent).
__attribute__((target("avx2"), always_inline)) inline void BlendEightAvx2(__m256i s, uint32_t* out,
                                                                         const Avx2Blend& k) {
#define BW_DIV255(x) \
  _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16((x), k.one), _mm256_srli_epi16((x), 8)), 8)
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
  __m256i sLo = _mm256_unpacklo_epi8(s, k.zero), sHi = _mm256_unpackhi_epi8(s, k.zero);
  if (!k.plain) {
    sLo = BW_DIV255(_mm256_mullo_epi16(sLo, k.tint16));
    sHi = BW_DIV255(_mm256_mullo_epi16(sHi, k.tint16));
  }
  // Each pixel's alpha in its four lanes.
  const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xff), 0xff);
  const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xff), 0xff);
  const __m256i dLo = _mm256_unpacklo_epi8(d, k.zero), dHi = _mm256_unpackhi_epi8(d, k.zero);
  const __m256i rLo = BW_DIV255(_mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo),
                                              _mm256_mullo_epi16(dLo, _mm256_sub_epi16(k.full, aLo))));
  const __m256i rHi = BW_DIV255(_mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi),
                                              _mm256_mullo_epi16(dHi, _mm256_sub_epi16(k.full, aHi))));
#undef BW_DIV255
  const __m256i blended = _mm256_or_si256(_mm256_packus_epi16(rLo, rHi), k.opaque);
  const __m256i alpha = _mm256_packus_epi16(aLo, aHi);  // the tinted alpha in every byte
  const __m256i keep = _mm256_cmpeq_epi32(alpha, k.zero);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(blended, d, keep));
}

__attribute__((target("avx2"))) void BlendCopyRowAvx2(const uint32_t* src, int srcWidth,
                                                      const int* columns, uint32_t* out, int i0,
                                                      int i1, RasterTint tint) {
  const Avx2Blend k = Avx2BlendOf(tint);
  const __m256i seven = _mm256_set1_epi32(7);
  int i = i0;
  for (; i + 8 <= i1; i += 8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
    // A copy is drawn at about its own size, so eight neighbouring pixels mostly sample eight
    // neighbouring texels (either way round when mirrored): one load and a shuffle then give
    // what the gather gives, several times cheaper. Wider strides, and the last texels of a
    // row (the load must stay inside it), are gathered.
    const int base = std::min(columns[i], columns[i + 7]);
    const __m256i offset = _mm256_sub_epi32(index, _mm256_set1_epi32(base));
    __m256i s;
    if (base + 8 <= srcWidth &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(offset, seven), seven)) == -1) {
      s = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base)), offset);
    } else {
      s = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), index, 4);
    }
    if (_mm256_testz_si256(s, k.opaque)) continue;  // all eight transparent
    BlendEightAvx2(s, out + i, k);
  }
  BlendCopyRowScalar(src, columns, out, i, i1, tint);
}

// A row at its copy's own width: eight neighbouring texels, loaded as they lie (reversed when
// mirrored).
__attribute__((target("avx2"))) void BlendStraightRowAvx2(const uint32_t* texel0, bool mirrored,
                                                          uint32_t* out, int i0, int i1,
                                                          RasterTint tint) {
  const Avx2Blend k = Avx2BlendOf(tint);
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  int i = i0;
  for (; i + 8 <= i1; i += 8) {
    const __m256i s =
        mirrored ? _mm256_permutevar8x32_epi32(
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texel0 - i - 7)), reverse)
                 : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texel0 + i));
    if (_mm256_testz_si256(s, k.opaque)) continue;  // all eight transparent
    BlendEightAvx2(s, out + i, k);
  }
  BlendStraightRowScalar(texel0, mirrored, out, i, i1, tint);
}
#endif

}  // namespace

void BlendCopyRow(const uint32_t* src, int srcWidth, const int* columns, uint32_t* out, int i0,
                  int i1, uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta) {
  const RasterTint tint{tr, tg, tb, ta};
#if BW_BLEND_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return BlendCopyRowAvx2(src, srcWidth, columns, out, i0, i1, tint);
#else
  (void)srcWidth;
#endif
  BlendCopyRowScalar(src, columns, out, i0, i1, tint);
}

void BlendCopyRowStraight(const uint32_t* texel0, bool mirrored, uint32_t* out, int i0, int i1,
                          uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta) {
  const RasterTint tint{tr, tg, tb, ta};
#if BW_BLEND_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return BlendStraightRowAvx2(texel0, mirrored, out, i0, i1, tint);
#endif
  BlendStraightRowScalar(texel0, mirrored, out, i0, i1, tint);
}

void BlendCopyRowOneByOne(const uint32_t* src, const int* columns, uint32_t* out, int i0, int i1,
                          uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta) {
  BlendCopyRowScalar(src, columns, out, i0, i1, RasterTint{tr, tg, tb, ta});
}


}  // namespace engine

namespace engine {
namespace {

// The texture corners of a copy's quad, and its two triangles as SDL is given them (indices
// 0 1 2 0 2 3: they share the diagonal from corner 0 to corner 2).
constexpr float kQuadU[4] = {0, 1, 1, 0}, kQuadV[4] = {0, 0, 1, 1};
constexpr int kQuadTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

// Corners further out than this are left to SDL: the renderer's own arithmetic is 32-bit and
// holds the same values only for positions in about this range.
constexpr float kQuadFarPixels = 4096;

RasterPoint QuadPoint(const RasterQuad& q, int k) {
  return {static_cast<int>(q.x[k]) * (1 << kRasterFracBits), static_cast<int>(q.y[k]) * (1 << kRasterFracBits)};
}

// One triangle of the quad, as the renderer's general triangle blit maps it: the texel
// coordinates are the corners' interpolated by the edge values and divided by the area, with
// the largest coordinate of each axis taken one in (the interpolation reaches it), and the
// texel is blended with the blitter's per-pixel arithmetic for a tinted straight-alpha source.
void BlitQuadTriangle(uint32_t* pixels, const RasterBand& band, const RasterQuad& q, const int k[3]) {
  const RasterPoint d0 = QuadPoint(q, k[0]), d1 = QuadPoint(q, k[1]), d2 = QuadPoint(q, k[2]);
  int su[3], sv[3];
  for (int i = 0; i < 3; ++i) {
    su[i] = static_cast<int>(kQuadU[k[i]] * static_cast<float>(q.w));
    sv[i] = static_cast<int>(kQuadV[k[i]] * static_cast<float>(q.h));
  }
  const int maxU = std::max({su[0], su[1], su[2]}), maxV = std::max({sv[0], sv[1], sv[2]});
  if (maxU > std::min({su[0], su[1], su[2]}))
    for (int& u : su) u -= u == maxU;
  if (maxV > std::min({sv[0], sv[1], sv[2]}))
    for (int& v : sv) v -= v == maxV;

  RasterEdges edges;
  if (!edges.Start(d0, d1, d2, band)) return;
  const int64_t area = edges.area;
  const int64_t* stepX = edges.stepX;
  const int64_t* stepY = edges.stepY;
  const int64_t* row = edges.row;
  // (w0 * (u0 - u2) + w1 * (u1 - u2) + u2 * area) / area: inside the triangle the edge values
  // are never negative and sum to the area, so the quotient is never negative and is a floor,
  // stepped along the row without dividing.
  const int64_t du0 = su[0] - su[2], du1 = su[1] - su[2], dv0 = sv[0] - sv[2], dv1 = sv[1] - sv[2];
  const int64_t uStepX = stepX[0] * du0 + stepX[1] * du1, vStepX = stepX[0] * dv0 + stepX[1] * dv1;
  const int64_t uStepY = stepY[0] * du0 + stepY[1] * du1, vStepY = stepY[0] * dv0 + stepY[1] * dv1;
  int64_t uRow = row[0] * du0 + row[1] * du1 + su[2] * area;
  int64_t vRow = row[0] * dv0 + row[1] * dv1 + sv[2] * area;

  const bool tinted = q.r != 255 || q.g != 255 || q.b != 255;
  const bool faded = q.a != 255;
  const unsigned tr = q.r, tg = q.g, tb = q.b, ta = q.a;
  auto div255 = [](unsigned x) { return (x + 1 + (x >> 8)) >> 8; };  // x / 255 for x <= 255 * 255

  for (int y = 0; y < edges.boxH; ++y, edges.NextRow(), uRow += uStepY, vRow += vStepY) {
    int64_t lo, hi;
    edges.Span(lo, hi);
    if (lo > hi) continue;
    uint32_t* out =
        pixels + static_cast<size_t>(edges.boxY + y - band.top) * static_cast<size_t>(band.width) + edges.boxX;
    FloorStep u, v;
    u.Start(uRow + lo * uStepX, uStepX, area);
    v.Start(vRow + lo * vStepX, vStepX, area);
    for (int64_t x = lo; x <= hi; ++x, u.Next(), v.Next()) {
      const uint32_t s = q.texels[static_cast<size_t>(v.q) * static_cast<size_t>(q.w) + static_cast<size_t>(u.q)];
      unsigned a = s >> 24;
      if (faded) a = a * ta / 255;
      const uint32_t dst = out[x];
      // The arithmetic below leaves the colour as it is for a transparent texel and writes the
      // texel's own for an opaque untinted one; the top byte is written empty either way.
      if (a == 0) {
        out[x] = dst & 0xffffffu;
        continue;
      }
      if (a == 255 && !tinted) {
        out[x] = s & 0xffffffu;
        continue;
      }
      unsigned r = (s >> 16) & 0xff, g = (s >> 8) & 0xff, b = s & 0xff;
      if (tinted) {
        r = r * tr / 255;
        g = g * tg / 255;
        b = b * tb / 255;
      }
      if (a < 255) {
        const unsigned na = 255 - a;
        r = div255(r * a) + div255(na * ((dst >> 16) & 0xff));
        g = div255(g * a) + div255(na * ((dst >> 8) & 0xff));
        b = div255(b * a) + div255(na * (dst & 0xff));
      }
      out[x] = (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

bool QuadIsSdlRectangle(const RasterQuad& q) {
  // The renderer's test on the second triangle (0 2 3) against the first (0 1 2); the colours
  // are one tint.
  int a, b, third[2];
  return SdlRectangleOf(kQuadTriangles[1], kQuadTriangles[0], [&](int i) { return q.x[i]; },
                        [&](int i) { return q.y[i]; }, a, b, third);
}

bool QuadFitsRaster(const RasterQuad& q) {
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(q.x[i]) < kQuadFarPixels) || !(std::abs(q.y[i]) < kQuadFarPixels)) return false;
  // The renderer keeps a texel coordinate times the area in 32 bits.
  const int64_t texels = std::max(q.w, q.h);
  for (const auto& k : kQuadTriangles) {
    const RasterPoint d0 = QuadPoint(q, k[0]), d1 = QuadPoint(q, k[1]), d2 = QuadPoint(q, k[2]);
    if (std::abs(RasterCross(d0, d1, d2.x, d2.y)) * texels >= (int64_t{1} << 31)) return false;
  }
  return q.texels && q.w > 0 && q.h > 0;
}

void BlitQuadAsSdl(uint32_t* pixels, int width, int height, const RasterQuad& q, int bandTop,
                   int bandRows) {
  if (bandRows < 0) bandRows = height - bandTop;
  if (!pixels || width <= 0 || height <= 0 || bandRows <= 0 || !QuadFitsRaster(q) ||
      QuadIsSdlRectangle(q))
    return;
  const RasterBand band{width, height, bandTop, bandRows};
  for (const auto& k : kQuadTriangles) BlitQuadTriangle(pixels, band, q, k);
}

bool BlitQuadWithSdl(uint32_t* pixels, int width, int height, const RasterQuad& q) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
  if (!surface) return false;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, q.w, q.h) : nullptr;
  bool ok = t && SDL_UpdateTexture(t, nullptr, q.texels, q.w * 4) == 0 &&
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) == 0;
  if (ok) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{q.x[i], q.y[i]}, {q.r, q.g, q.b, q.a}, {kQuadU[i], kQuadV[i]}};
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the painter makes its copies
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ok = SDL_RenderGeometry(r, t, v, 4, kIndices, 6) == 0 && SDL_RenderFlush(r) == 0;
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
