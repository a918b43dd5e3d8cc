#pragma once
// GGraph: a drawn shape of the object's size (rectangle, rounded rectangle, ellipse) with a
// fill and an outline. Dimming layers and plain backgrounds are graphs.
#include "ui/gobject.h"

namespace ui {

enum class ShapeType { Empty, Rect, RoundRect, Ellipse };

class GGraph : public GObject {
 public:
  ShapeType shape() const { return shape_; }
  engine::Color fillColor{1, 1, 1, 1};
  engine::Color lineColor{0, 0, 0, 1};
  float lineSize = 0;
  float cornerRadius = 0;

  void DrawRect(float w, float h, float lineSize, engine::Color lineColor, engine::Color fillColor);
  void DrawRoundRect(float w, float h, engine::Color fillColor, float radius);
  void DrawEllipse(float w, float h, engine::Color fillColor);
  void Clear() { shape_ = ShapeType::Empty; }
  engine::Color color() const { return fillColor; }
  void SetColor(engine::Color c) { fillColor = c; }

  void Draw(UiPainter& painter) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;
  bool HitTestLocal(engine::Vec2 local) const override;

 private:
  ShapeType shape_ = ShapeType::Empty;
};

}  // namespace ui
