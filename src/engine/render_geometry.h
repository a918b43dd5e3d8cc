#pragma once
// Tessellation and clipping on flat triangle lists (three vertices per triangle, no index
// buffer). Sprites use these once at load time; images with fill amounts, particles and the
// backends' debug overlay use them per frame, so they stay allocation-light and never throw.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

class GameObject;

using TriangleList = std::vector<Vertex>;
// The colour of a shape at a point of it (solid colours and gradients alike).
using ColorAt = std::function<Color(Vec2)>;

// The object's transform relative to its parent, and relative to the world root. Both agree
// with GameObject::TransformPoint.
Affine2 LocalMatrix(const GameObject& object);
Affine2 WorldMatrix(const GameObject& object);

// Outlines, counter-clockwise. An ellipse starts at its local angle 0; a rounded rectangle's
// radius is clamped to half its shorter side.
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, float rotationDegrees, int segments);
std::vector<Vec2> RectPoints(Rect rect);
std::vector<Vec2> RoundRectPoints(Rect rect, float radius, int segmentsPerCorner);

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(std::span<const Vec2> points);

// Ear clipping of a simple polygon of either winding; indices into `points`, three per
// triangle, counter-clockwise. Collinear points are dropped. False (with `indices` cleared)
// when the outline crosses itself or has no area.
bool TriangulatePolygon(std::span<const Vec2> points, std::vector<uint32_t>& indices);

// A triangle fan from `center` to each ring point in turn (the ring closes on itself).
void AppendFan(TriangleList& out, Vertex center, std::span<const Vertex> ring);

// A band of `width` centred on the path, with mitred joins (mitres longer than four half
// widths are cut short) and square-cut ends. Zero-length segments are skipped.
void AppendStroke(TriangleList& out, std::span<const Vec2> points, bool closed, float width,
                  const ColorAt& color);

// Keeps the part of each triangle where a*x + b*y + c >= 0, interpolating colours at the
// cut. Appends to `out`.
void ClipTriangles(std::span<const Vertex> in, float a, float b, float c, TriangleList& out);

// Applies a transform and a colour tint in place.
void TransformVertices(std::span<Vertex> vertices, const Affine2& m, Color tint);

}  // namespace engine
