#pragma once
// GImage: a vector sprite of the content (content/sprites) stretched over the object's box,
// tinted, optionally nine-sliced (the borders keep their size, the middle stretches) and
// filled in part (progress bars, wipes).
#include <optional>
#include <string>

#include "engine/ui_image.h"
#include "ui/gobject.h"

namespace engine {
class Sprite;
}

namespace ui {

class GImage : public GObject {
 public:
  // The sprite's content name; an unknown name draws nothing (logged once).
  std::string sprite;
  engine::Color color{1, 1, 1, 1};
  // Borders in sprite units (left, top, right, bottom) that keep their size when stretched.
  std::optional<std::array<float, 4>> scale9Grid;
  engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
  int32_t fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool fill = false;  // whether fillAmount applies
  bool flipX = false, flipY = false;

  void Draw(UiPainter& painter) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;

 private:
  // The stretched (and sliced) triangles, kept while the size, sprite and slicing stay.
  struct Cache {
    uint64_t spriteId = 0;
    engine::Vec2 size;
    std::optional<std::array<float, 4>> grid;
    bool flipX = false, flipY = false;
    std::vector<engine::Vertex> triangles;
  };
  Cache cache_;
};

// Appends a sprite stretched (and nine-sliced) over a box of local coordinates (y down).
void AppendSpriteQuad(const engine::Sprite& sprite, engine::Rect box,
                      const std::optional<std::array<float, 4>>& grid, bool flipX, bool flipY,
                      std::vector<engine::Vertex>& out);

}  // namespace ui
