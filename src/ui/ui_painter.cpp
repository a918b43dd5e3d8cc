/*
 * Walks a tree of kit objects and emits canvas-space geometry, sprites and text into a DrawList.
 * DrawTree enters the recursive Visit, which sets matrix_, alpha_ and grayed_ for an object and
 * then calls its Draw; Draw calls back into the Add methods, which read those members. Clips live
 * in canvas space on a stack, so a nested clip can only shrink the area. The Add methods do
 * nothing without a list.
 */
#include "ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render_geometry.h"
#include "engine/sprite.h"
#include "ui/gcomponent.h"
#include "ui/gloader.h"

namespace ui {
namespace {

// Disjoint boxes give zero width or height, not a negative one: spans 0..10 and 15..20 give x0 15,
// x1 10 and so width 0. Callers test w <= 0 or h <= 0 for "nothing visible".
engine::Rect Intersect(engine::Rect a, engine::Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The canvas-space box around a local rectangle.
engine::Rect CanvasBox(const engine::Affine2& m, engine::Rect r) {
  // All four corners are mapped because the matrix may flip or rotate. Under the y flip the local
  // top edge gets the larger canvas y, so min and max are needed to keep the size positive with
  // x,y at the bottom-left.
  const engine::Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}),
                             m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

UiPainter::UiPainter(engine::DrawList* list, const engine::Affine2& rootToCanvas)
    : list_(list), matrix_(rootToCanvas) {}

// Gray is taken from luminance first and the inherited alpha multiplied in last. Opaque red under
// alpha 0.5 and gray becomes (0.299, 0.299, 0.299, 0.5).
engine::Color UiPainter::Finish(engine::Color c) const {
  if (grayed_) {
    const float g = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    c = {g, g, g, c.a};
  }
  c.a *= alpha_;
  return c;
}

// Visit overwrites the three members and does not put them back, so they are saved here. That lets
// one painter draw several trees in turn from the same starting state.
void UiPainter::DrawTree(GObject& obj) {
  const engine::Affine2 base = matrix_;
  const float a = alpha_;
  const bool g = grayed_;
  Visit(obj, base, a, g);
  matrix_ = base;
  alpha_ = a;
  grayed_ = g;
}

void UiPainter::Visit(GObject& obj, const engine::Affine2& parent, float alpha, bool grayed) {
  if (!obj.internalVisible() || obj.isDisposed()) return;
  const float a = alpha * obj.alpha();
  // The accumulated alpha is tested, so a nearly transparent parent drops its whole subtree.
  if (a <= 0.001f) return;
  const engine::Affine2 m = parent * obj.LocalMatrix();
  matrix_ = m;
  alpha_ = a;
  grayed_ = grayed || obj.grayed();
  ++objectsDrawn;
  obj.Draw(*this);
  if (auto* loader = dynamic_cast<GLoader*>(&obj)) {
    // A loader's component content is visited under the loader's own matrix; the return below then
    // keeps the loader out of the child walk.
    if (GObject* content = loader->content(); content && loader->component())
      Visit(*content, m, a, grayed_);
    return;
  }
  auto* com = dynamic_cast<GComponent*>(&obj);
  if (!com || com->numChildren() == 0) return;
  const bool clip = com->clipChildren;
  // Pushed while matrix_ is still this component's own and before the content offset is applied,
  // so the window stays put while the children scroll beneath it.
  if (clip) PushClip({0, 0, com->width(), com->height()});
  const engine::Affine2 inner = m * engine::Affine2::Translate(com->contentOffset());
  // Copied because each child's Visit rewrites grayed_; reading the member in the loop would leak
  // one child's gray into its siblings.
  const bool g = grayed_;
  for (GObject* child : com->DrawOrder()) {
    if (hasClip_ && clip) {
      // Children wholly outside the clip are skipped (rows of a scrolled list).
      const engine::Rect box =
          CanvasBox(inner * child->LocalMatrix(), {0, 0, child->width(), child->height()});
      // The test uses the child's own width and height, not the extent of its descendants.
      if (Intersect(box, clip_).w <= 0 || Intersect(box, clip_).h <= 0) continue;
    }
    Visit(*child, inner, a, g);
  }
  if (clip) PopClip();
}

// Saves the outer state, then narrows it. The clip is axis-aligned in canvas space, so a rotated
// rectangle clips to its surrounding box.
void UiPainter::PushClip(engine::Rect localRect) {
  clipStack_.emplace_back(hasClip_, clip_);
  const engine::Rect box = CanvasBox(matrix_, localRect);
  clip_ = hasClip_ ? Intersect(clip_, box) : box;
  hasClip_ = true;
}

void UiPainter::PopClip() {
  if (clipStack_.empty()) return;
  hasClip_ = clipStack_.back().first;
  clip_ = clipStack_.back().second;
  clipStack_.pop_back();
}

// Maps vertices to canvas units, finishes their colours and then clips. The span must not view
// scratch_ or scratch2_, since both are overwritten here.
void UiPainter::AddTriangles(std::span<const engine::Vertex> local, engine::Color tint) {
  if (!list_ || local.empty()) return;
  scratch_.assign(local.begin(), local.end());
  for (auto& v : scratch_) {
    v.position = matrix_.Apply(v.position);
    v.color = Finish(engine::MultiplyColor(v.color, tint));
  }
  if (hasClip_) {
    // Triangle by triangle: those inside pass, those outside go, only the ones crossing the
    // edge are cut (four half-plane cuts: left, right, bottom, top).
    const engine::Rect c = clip_;
    scratch2_.clear();
    std::vector<engine::Vertex>& out = clipOut_;
    out.clear();
    // Vertices are read in threes; one or two left over at the end are not emitted on this path.
    for (size_t i = 0; i + 2 < scratch_.size(); i += 3) {
      const engine::Vertex* t = &scratch_[i];
      const float x0 = std::min({t[0].position.x, t[1].position.x, t[2].position.x});
      const float x1 = std::max({t[0].position.x, t[1].position.x, t[2].position.x});
      const float y0 = std::min({t[0].position.y, t[1].position.y, t[2].position.y});
      const float y1 = std::max({t[0].position.y, t[1].position.y, t[2].position.y});
      if (x1 < c.x || x0 > c.x + c.w || y1 < c.y || y0 > c.y + c.h) continue;
      if (x0 >= c.x && x1 <= c.x + c.w && y0 >= c.y && y1 <= c.y + c.h) {
        out.insert(out.end(), t, t + 3);
        continue;
      }
      // Only the edges the triangle crosses cut it.
      cutA_.assign(t, t + 3);
      // Keeps the side where a*x + b*y + k >= 0. For a left edge at 10 the call is (1, 0, -10): x
      // 15 gives 5 and stays, x 5 gives -5 and goes. The swap feeds each cut the result of the one
      // before.
      auto cut = [&](float a, float b, float k) {
        cutB_.clear();
        engine::ClipTriangles(cutA_, a, b, k, cutB_);
        cutA_.swap(cutB_);
      };
      // The bounds of the uncut triangle suffice for all four tests, because cutting never makes
      // it reach further.
      if (x0 < c.x) cut(1, 0, -c.x);
      if (x1 > c.x + c.w) cut(-1, 0, c.x + c.w);
      if (y0 < c.y) cut(0, 1, -c.y);
      if (y1 > c.y + c.h) cut(0, -1, c.y + c.h);
      out.insert(out.end(), cutA_.begin(), cutA_.end());
    }
    list_->AddCanvasTriangles(out);
    return;
  }
  list_->AddCanvasTriangles(scratch_);
}

void UiPainter::AddRect(engine::Rect r, engine::Color color) {
  const engine::Vertex v[6] = {
      {{r.x, r.y}, color}, {{r.x + r.w, r.y}, color},       {{r.x + r.w, r.y + r.h}, color},
      {{r.x, r.y}, color}, {{r.x + r.w, r.y + r.h}, color}, {{r.x, r.y + r.h}, color}};
  AddTriangles(v);
}

void UiPainter::AddSprite(const engine::Sprite& sprite, engine::Rect box, engine::Color tint) {
  if (!list_) return;
  const engine::Rect b = sprite.bounds();
  // Also protects the divisions below. Bounds (-50, -50, 100, 100) into a box (0, 0, 200, 40) give
  // scales 2 and -0.4 with offsets 100 and 20, so sprite y -50 lands on 40, the box's bottom, and
  // y 50 on 0, its top.
  if (b.w <= 0 || b.h <= 0) return;
  // Sprite units (y up, around the pivot) to the local box (y down), then to canvas.
  const engine::Affine2 toBox{box.w / b.w,
                              0,
                              0,
                              -box.h / b.h,
                              box.x - b.x * box.w / b.w,
                              box.y + box.h + b.y * box.h / b.h};
  const engine::Affine2 m = matrix_ * toBox;
  if (hasClip_) {
    const engine::Rect e = CanvasBox(m, sprite.extent);
    const engine::Rect in = Intersect(e, clip_);
    if (in.w <= 0 || in.h <= 0) return;
    // The 0.01 tolerance stops float rounding from sending a fully visible sprite down the
    // triangle path.
    if (in.w < e.w - 0.01f || in.h < e.h - 0.01f) {
      // Partly cut: as triangles, which can be clipped.
      scratch2_.assign(sprite.triangles.begin(), sprite.triangles.end());
      for (auto& v : scratch2_) v.position = toBox.Apply(v.position);
      // A separate copy, because AddTriangles clears scratch2_ while clipping. The tint is passed
      // unfinished since AddTriangles applies Finish itself; doing it twice would fade the sprite
      // twice.
      std::vector<engine::Vertex> local(scratch2_);
      AddTriangles(local, tint);
      return;
    }
  }
  list_->AddCanvasSprite(sprite, m, Finish(tint));
}

void UiPainter::AddText(const std::string& text, engine::Rect box, float fontSize,
                        engine::Color color, engine::TextAlignment align, bool bold,
                        const std::string& fontFile, bool /*verticalCentre*/) {
  if (!list_ || text.empty()) return;
  const engine::Rect c = CanvasBox(matrix_, box);
  // Text wholly outside is dropped; partly covered text is sent whole, with the clip rectangle
  // attached to the run.
  if (hasClip_ && (Intersect(c, clip_).w <= 0 || Intersect(c, clip_).h <= 0)) return;
  engine::TextRun run;
  run.text = text;
  // Scaled objects scale their text (the transform's area scale).
  const float scale = std::sqrt(std::abs(matrix_.Determinant()));
  // The y flip makes the determinant negative, hence the abs. A uniform scale of 2 has area 4 and
  // doubles the font; a stretch of 4 by 1 doubles it too.
  run.fontSize = fontSize * scale;
  run.color = Finish(color);
  run.alignment = align;
  run.bold = bold;
  // The top-left corner of the box, as canvas y grows upwards.
  run.position = {c.x, c.y + c.h};
  run.box = c;
  run.font = fontFile;
  run.hasClip = hasClip_;
  run.clip = clip_;
  ++textsDrawn;
  list_->AddText(std::move(run));
}

}  // namespace ui
