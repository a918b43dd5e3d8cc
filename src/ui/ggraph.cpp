/*
 * Draws a rectangle, rounded rectangle or ellipse as coloured triangles filling the object's box.
 * The Draw... setters and Setup only store the shape, size and colours; Draw builds the geometry
 * anew from them on each call. The fill goes to the painter before the outline, so the outline
 * lies on top.
 */
#include "ui/ggraph.h"

#include "engine/render_geometry.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {

void GGraph::DrawRect(float w, float h, float ls, engine::Color lc, engine::Color fc) {
  SetSize(w, h);
  shape_ = ShapeType::Rect;
  lineSize = ls;
  lineColor = lc;
  fillColor = fc;
}

// Leaves lineSize and lineColor as they were, so an outline set earlier is drawn around the new
// shape too.
void GGraph::DrawRoundRect(float w, float h, engine::Color fc, float radius) {
  SetSize(w, h);
  shape_ = ShapeType::RoundRect;
  fillColor = fc;
  cornerRadius = radius;
}

void GGraph::DrawEllipse(float w, float h, engine::Color fc) {
  SetSize(w, h);
  shape_ = ShapeType::Ellipse;
  fillColor = fc;
}

void GGraph::Draw(UiPainter& p) {
  if (shape_ == ShapeType::Empty || width() <= 0 || height() <= 0) return;
  const engine::Rect box{0, 0, width(), height()};
  std::vector<engine::Vec2> outline;
  if (shape_ == ShapeType::Rect) {
    if (fillColor.a > 0) p.AddRect(box, fillColor);
    // A plain rectangle needs its corner points only for the outline; the fill goes straight to
    // the painter.
    if (lineSize > 0 && lineColor.a > 0) outline = engine::RectPoints(box);
  } else {
    // Here the points serve the fill as well, so they are built even when no outline will be
    // drawn.
    outline =
        shape_ == ShapeType::Ellipse
            ? engine::EllipsePoints({width() / 2, height() / 2}, {width() / 2, height() / 2}, 0, 48)
            : engine::RoundRectPoints(box, cornerRadius, 8);
    if (fillColor.a > 0) {
      std::vector<uint32_t> idx;
      // When the polygon cannot be triangulated only the fill is left out; the outline can still
      // be drawn.
      if (engine::TriangulatePolygon(outline, idx)) {
        std::vector<engine::Vertex> tris;
        tris.reserve(idx.size());
        for (uint32_t i : idx) tris.push_back({outline[i], fillColor});
        p.AddTriangles(tris);
      }
    }
    // Emptying the points is the signal that skips the stroke below.
    if (lineSize <= 0 || lineColor.a <= 0) outline.clear();
  }
  if (!outline.empty()) {
    std::vector<engine::Vertex> stroke;
    const engine::Color lc = lineColor;
    engine::AppendStroke(stroke, outline, true, lineSize, [lc](engine::Vec2) { return lc; });
    p.AddTriangles(stroke);
  }
}

// An empty graph has a box but lets the pointer through.
bool GGraph::HitTestLocal(engine::Vec2 local) const {
  return shape_ != ShapeType::Empty && GObject::HitTestLocal(local);
}

void GGraph::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  // Without a "shape" key the graph becomes a rectangle, whatever it was before, while the colours
  // and sizes below keep their current values when absent.
  const std::string s = r.String("shape", "rect");
  if (s == "rect")
    shape_ = ShapeType::Rect;
  else if (s == "roundRect")
    shape_ = ShapeType::RoundRect;
  else if (s == "ellipse")
    shape_ = ShapeType::Ellipse;
  else if (s == "empty")
    shape_ = ShapeType::Empty;
  else
    r.Fail("shape", "expected rect, roundRect, ellipse or empty, got \"" + s + "\"");
  fillColor = r.Color("fillColor", fillColor);
  lineColor = r.Color("lineColor", lineColor);
  lineSize = r.Float("lineSize", lineSize);
  cornerRadius = r.Float("cornerRadius", cornerRadius);
}

}  // namespace ui
