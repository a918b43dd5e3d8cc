#pragma once
// ScrollPane: scrolls a component's children inside its box. The content size is set by the
// owner (a list's rows), the position is clamped to 0..(content - view), and a drag on the
// pane moves it (with the drag threshold of the engine's input). Scrolling fires onScroll.
#include "engine/math.h"
#include "ui/event_listener.h"

namespace ui {

class GComponent;

class ScrollPane {
 public:
  ScrollPane(GComponent* owner, bool vertical, bool horizontal);

  GComponent* owner() const { return owner_; }
  bool vertical() const { return vertical_; }
  bool horizontal() const { return horizontal_; }
  engine::Vec2 contentSize() const { return content_; }
  void SetContentSize(engine::Vec2 size);
  engine::Vec2 viewSize() const;
  float posX() const { return pos_.x; }
  float posY() const { return pos_.y; }
  void SetPosX(float x) { SetPos({x, pos_.y}); }
  void SetPosY(float y) { SetPos({pos_.x, y}); }
  void SetPos(engine::Vec2 p);
  // 0..1 of the scrollable range.
  float percY() const;
  void SetPercY(float p);
  engine::Vec2 scrollRange() const;
  // Scrolls so that the rectangle (content coordinates) is in view.
  void ScrollToView(engine::Rect rect);
  void ScrollTop() { SetPosY(0); }
  void ScrollBottom() { SetPosY(scrollRange().y); }
  // A drag by `delta` root units (positive y moves the content down, so it scrolls up).
  void DragBy(engine::Vec2 delta);
  bool isDragging = false;

  EventListener onScroll;

 private:
  GComponent* owner_;
  bool vertical_, horizontal_;
  engine::Vec2 content_;
  engine::Vec2 pos_;
};

}  // namespace ui
