#pragma once
// UiPainter: turns the kit's tree into the engine's draw list. It walks objects in draw
// order carrying the transform (kit units to canvas units: the y flip and the centring are in
// the root's matrix), the alpha and the gray flag down the tree, and cuts everything to the
// clip rectangles of clipping components (lists).
#include <span>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render_types.h"

namespace engine {
class Sprite;
}

namespace ui {

class GObject;
class GRoot;

class UiPainter {
 public:
  // Draws into `list` (inside the stage's canvas collection) with `rootToCanvas` mapping
  // root units to canvas units.
  UiPainter(engine::DrawList* list, const engine::Affine2& rootToCanvas);

  // Draws an object and its subtree (nothing when it is hidden).
  void DrawTree(GObject& obj);

  // ---- for objects' Draw ----
  const engine::Affine2& matrix() const { return matrix_; }
  float alpha() const { return alpha_; }
  bool grayed() const { return grayed_; }
  // Triangles in the object's local space (y down), tinted by colour, alpha and gray.
  void AddTriangles(std::span<const engine::Vertex> local, engine::Color tint = {});
  void AddRect(engine::Rect localRect, engine::Color color);
  void AddSprite(const engine::Sprite& sprite, engine::Rect localBox, engine::Color tint);
  // One line or block of text in a local box.
  void AddText(const std::string& text, engine::Rect localBox, float fontSize, engine::Color color,
               engine::TextAlignment align, bool bold, const std::string& fontFile,
               bool verticalCentre = true);

  // Cuts what follows to a local rectangle (intersected with any outer clip) until PopClip.
  void PushClip(engine::Rect localRect);
  void PopClip();

  // Counters for the benchmarks and tests.
  int32_t objectsDrawn = 0;
  int32_t textsDrawn = 0;

  engine::Color Finish(engine::Color c) const;

 private:
  void Visit(GObject& obj, const engine::Affine2& parent, float alpha, bool grayed);
  engine::DrawList* list_;
  engine::Affine2 matrix_;
  float alpha_ = 1;
  bool grayed_ = false;
  bool hasClip_ = false;
  engine::Rect clip_;  // canvas units, x,y bottom-left
  std::vector<std::pair<bool, engine::Rect>> clipStack_;
  std::vector<engine::Vertex> scratch_, scratch2_, clipOut_, cutA_, cutB_;
};

}  // namespace ui
