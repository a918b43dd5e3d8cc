#pragma once
// Fills coloured triangles into a 32-bit ARGB pixel buffer, pixel for pixel as SDL 2's
// software renderer fills them for SDL_RenderGeometry on an ARGB8888 surface (SDL 2.26):
// vertex positions cut to whole pixels, samples at pixel centres with the top-left rule,
// colours interpolated across the triangle, pairs of triangles that make an axis-aligned
// rectangle of one colour filled as that rectangle, and SDL's own blend arithmetic. Sprite
// copies are rasterised with it: it gives the copies SDL gave, several times faster, because
// it walks each row's covered span instead of every pixel of the triangle's box and blends
// in place instead of through a scratch surface per triangle. Safe to call from any thread.
#include <cstddef>
#include <cstdint>

namespace engine {

// A vertex as SDL_Vertex has it, without texture coordinates: output pixels, y down, and
// colour bytes.
struct RasterVertex {
  float x = 0, y = 0;
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The surface is `width` x `height` ARGB texels; `pixels` holds its rows from `bandTop` on,
// `bandRows` of them (all rows by default), row after row, and only those are drawn: a band
// comes out as that part of the whole, so bands can be filled on different threads. `blend`
// false writes the triangles' colours (SDL_BLENDMODE_NONE), true blends them over what is
// there (SDL_BLENDMODE_BLEND). `count` vertices, three a triangle, as one SDL_RenderGeometry
// call without indices.
void FillTrianglesAsSdl(uint32_t* pixels, int width, int height, const RasterVertex* vertices,
                        size_t count, bool blend, int bandTop = 0, int bandRows = -1);
// The same through SDL's software renderer itself, drawing into the pixels: what
// FillTrianglesAsSdl is held to (tests, benchmarks). False when SDL cannot draw there.
// `xrgb`: the pixels are a 32-bit XRGB surface, as a window's is (the top byte is not kept).
bool FillTrianglesWithSdl(uint32_t* pixels, int width, int height, const RasterVertex* vertices,
                          size_t count, bool blend, bool xrgb = false);

// A sprite copy drawn through a quadrilateral: where its texture's corners (0, 0), (1, 0),
// (1, 1) and (0, 1) land, in output pixels (y down), and its tint. The texels are read, not
// owned.
struct RasterQuad {
  float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
  const uint32_t* texels = nullptr;  // w x h straight-alpha ARGB, row after row
  int w = 0, h = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Whether SDL's software renderer takes the quad for an axis-aligned rectangle and copies it as
// one instead of mapping it: BlitQuadAsSdl does not draw those.
bool QuadIsSdlRectangle(const RasterQuad& q);
// Whether every corner is a finite position that whole-pixel arithmetic can hold.
bool QuadFitsRaster(const RasterQuad& q);
// Blends the copy through the quad into a 32-bit XRGB frame (`width` x `height`, rows packed;
// `pixels` holds the rows from `bandTop` on, `bandRows` of them, as for FillTrianglesAsSdl),
// pixel for pixel as SDL 2's software renderer maps it for SDL_RenderGeometry with the corners
// as indices 0 1 2 0 2 3, coloured by the tint, onto a window surface without alpha, the
// texture's blend mode BLEND: corners cut to whole pixels, samples at pixel centres with the
// top-left rule, the nearest texel by its integer interpolation, tinted, then
// src * a + dst * (1 - a) per channel with its per-pixel arithmetic (the top byte is not kept).
// Nothing is drawn for quads QuadIsSdlRectangle takes or QuadFitsRaster refuses.
void BlitQuadAsSdl(uint32_t* pixels, int width, int height, const RasterQuad& q, int bandTop = 0,
                   int bandRows = -1);
// The same through SDL's software renderer itself onto a 32-bit XRGB surface over the pixels:
// what BlitQuadAsSdl is held to (tests). False when SDL cannot draw there.
bool BlitQuadWithSdl(uint32_t* pixels, int width, int height, const RasterQuad& q);

// One row of a sprite copy blended into a 32-bit XRGB frame: destination pixels [i0, i1) of
// `out`, each from the copy's texel `columns[i]` of `src` (a row of `srcWidth` straight-alpha
// ARGB texels; every column inside it), tinted by
// (tr, tg, tb, ta), then src * a + dst * (1 - a) per channel with SDL's integer arithmetic
// for a tinted straight-alpha source; a texel whose tinted alpha is 0 leaves the pixel alone,
// any other makes it opaque. Eight pixels at a time where the processor has AVX2, with
// one load and a shuffle where the eight pixels sample eight neighbouring texels.
void BlendCopyRow(const uint32_t* src, int srcWidth, const int* columns, uint32_t* out, int i0,
                  int i1, uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta);
// The same for a row drawn at its copy's own width: pixel i from texel0[i], or from
// texel0[-i] when mirrored (every such texel inside the copy's row).
void BlendCopyRowStraight(const uint32_t* texel0, bool mirrored, uint32_t* out, int i0, int i1,
                          uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta);
// The same a pixel at a time (what BlendCopyRow is held to).
void BlendCopyRowOneByOne(const uint32_t* src, const int* columns, uint32_t* out, int i0, int i1,
                          uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta);

}  // namespace engine
