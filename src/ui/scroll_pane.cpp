/*
 * Keeps a scroll offset between zero and the content's overflow beyond the owner's size. Every
 * move ends in SetPos, which clamps it and fires onScroll only on a real change.
 */
#include "ui/scroll_pane.h"

#include <algorithm>

#include "ui/gcomponent.h"

namespace ui {

ScrollPane::ScrollPane(GComponent* owner, bool vertical, bool horizontal)
    : onScroll(owner, "onScroll"), owner_(owner), vertical_(vertical), horizontal_(horizontal) {}

engine::Vec2 ScrollPane::viewSize() const {
  return owner_->size();
}

// Content 500 high in a view of 200 gives 300; a disabled axis gives 0, which pins its position.
engine::Vec2 ScrollPane::scrollRange() const {
  const engine::Vec2 v = viewSize();
  return {horizontal_ ? std::max(0.0f, content_.x - v.x) : 0,
          vertical_ ? std::max(0.0f, content_.y - v.y) : 0};
}

void ScrollPane::SetContentSize(engine::Vec2 size) {
  content_ = size;
  // Clamps again, since smaller content may leave the old position out of range.
  SetPos(pos_);
}

void ScrollPane::SetPos(engine::Vec2 p) {
  const engine::Vec2 r = scrollRange();
  const engine::Vec2 n{std::clamp(p.x, 0.0f, r.x), std::clamp(p.y, 0.0f, r.y)};
  if (n.x == pos_.x && n.y == pos_.y) return;
  pos_ = n;
  onScroll.Call();
}

float ScrollPane::percY() const {
  const float r = scrollRange().y;
  return r > 0 ? pos_.y / r : 0;
}

void ScrollPane::SetPercY(float p) {
  SetPosY(std::clamp(p, 0.0f, 1.0f) * scrollRange().y);
}

// Moves just far enough: with view height 200 at position 100, a rect from 350 to 400 scrolls to
// 200.
void ScrollPane::ScrollToView(engine::Rect rect) {
  const engine::Vec2 v = viewSize();
  engine::Vec2 p = pos_;
  if (vertical_) {
    if (rect.y < p.y)
      p.y = rect.y;
    else if (rect.y + rect.h > p.y + v.y)
      p.y = rect.y + rect.h - v.y;
  }
  if (horizontal_) {
    if (rect.x < p.x)
      p.x = rect.x;
    else if (rect.x + rect.w > p.x + v.x)
      p.x = rect.x + rect.w - v.x;
  }
  SetPos(p);
}

void ScrollPane::DragBy(engine::Vec2 delta) {
  SetPos({pos_.x - delta.x, pos_.y - delta.y});
}

}  // namespace ui
