#include "engine/ui_text.h"

#include <cmath>

#include "engine/draw_list.h"
#include "engine/render_geometry.h"
#include "engine/ui_rect.h"

namespace engine {

void Text::CollectDraw(DrawList& list) {
  if (text.empty() || color.a <= 0 || !(fontSize > 0)) return;
  const Affine2& m = list.objectMatrix();
  // Texts do not rotate; they follow the position and the vertical scale of their object
  // (so a button that shrinks while pressed shrinks its label).
  const float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  const float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  const Rect r = UIRect::RectOf(*gameObject());
  const Vec2 corner = m.Apply({r.x, r.y});
  const Vec2 origin = m.Apply({0, 0});
  TextRun run;
  run.text = text;
  run.fontSize = fontSize * scaleY;
  run.color = color;
  run.alignment = alignment;
  run.bold = bold;
  run.position = origin;
  run.box = {corner.x, corner.y, r.w * scaleX, r.h * scaleY};
  if (run.fontSize <= 0) return;
  list.AddText(std::move(run));
}

}  // namespace engine
