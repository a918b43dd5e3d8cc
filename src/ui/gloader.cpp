/*
 * Turns a URL into at most one piece of content, a hosted component or an image, and fits it to
 * the loader's box. Load replaces the content and records its natural size; UpdateLayout derives
 * scale and position from that size and runs again whenever the box changes. A hosted component is
 * not a child, so the loader passes stage changes and disposal on to it by hand.
 */
#include "ui/gloader.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/sprite.h"
#include "ui/gcomponent.h"
#include "ui/gimage.h"
#include "ui/ui_package.h"
#include "ui/ui_painter.h"
#include "ui/ui_reader.h"

namespace ui {

GComponent* GLoader::component() const {
  return component_.get();
}
GObject* GLoader::content() const {
  if (component_) return component_.get();
  return image_.get();
}

std::string GLoader::material() const {
  return image_ ? kImageMaterial : "";
}

// Setting the current URL again does nothing, even if its last load produced no content.
void GLoader::SetURL(const std::string& value) {
  if (value == url_) return;
  url_ = value;
  Load();
}

void GLoader::Load() {
  if (component_) {
    // Unhooked before disposal, so that while it is torn down the old component no longer finds
    // the stage through this loader.
    component_->hostObject = nullptr;
    component_->Dispose();
    component_.reset();
  }
  image_.reset();
  contentSize_ = {};
  if (url_.empty()) return;
  if (url_.rfind("ui://", 0) == 0) {
    auto item = UIPackage::GetItemByURL(url_);
    if (!item) return;  // reported by the package layer
    if (item->type == PackageItemType::Image) {
      image_ = std::make_shared<GImage>();
      image_->Setup(item->data, item->file + ": " + item->id);
      image_->packageItem = item;
      contentSize_ = image_->size();
    } else {
      GObjectPtr obj = UIPackage::CreateObjectFromURL(url_);
      component_ = std::dynamic_pointer_cast<GComponent>(obj);
      if (!component_) return;
      // With no parent, the component reaches the root and its root coordinates only through this
      // link.
      component_->hostObject = this;
      contentSize_ = component_->size();
      // A loader already on stage gets no further stage change for this content, so the component
      // is told here.
      if (onStage()) component_->OnStageChanged(true);
    }
  } else {
    // A plain sprite of the content by name (file icons).
    const engine::Sprite* s = engine::Sprite::TryLoad(url_);
    if (!s) {
      engine::Debug::LogError("GLoader: nothing to show for \"" + url_ + "\"");
      return;
    }
    image_ = std::make_shared<GImage>();
    image_->sprite = url_;
    image_->SetSize(s->size.x, s->size.y);
    contentSize_ = s->size;
  }
  UpdateLayout();
}

// Example: a 100x50 box and 200x200 content give ratios 0.5 and 0.25. Scale takes 0.25, so 50x50
// is shown, centred at x 25; ScaleNoBorder takes 0.5, so 100x100 is shown, centred at y -25 and
// overflowing the box. Content without a positive size is skipped, as the ratios divide by it.
void GLoader::UpdateLayout() {
  GObject* c = content();
  if (!c || contentSize_.x <= 0 || contentSize_.y <= 0) return;
  float sx = 1, sy = 1;
  const float rw = width() / contentSize_.x, rh = height() / contentSize_.y;
  switch (fill) {
    case FillType::None:
      break;
    case FillType::Scale:
      sx = sy = std::min(rw, rh);
      break;
    case FillType::ScaleMatchHeight:
      sx = sy = rh;
      break;
    case FillType::ScaleMatchWidth:
      sx = sy = rw;
      break;
    case FillType::ScaleFree:
      sx = rw;
      sy = rh;
      break;
    case FillType::ScaleNoBorder:
      sx = sy = std::max(rw, rh);
      break;
  }
  const float w = contentSize_.x * sx, h = contentSize_.y * sy;
  float x = 0, y = 0;
  if (align == AlignType::Center) x = (width() - w) / 2;
  if (align == AlignType::Right) x = width() - w;
  if (verticalAlign == VertAlignType::Middle) y = (height() - h) / 2;
  if (verticalAlign == VertAlignType::Bottom) y = height() - h;
  if (component_) {
    // A component keeps its own size and is scaled; an image is resized instead.
    component_->SetScale(sx, sy);
    component_->SetXY(x, y);
  } else {
    image_->SetSize(w, h);
    image_->SetXY(x, y);
  }
}

void GLoader::Draw(UiPainter& p) {
  if (!image_) return;
  image_->color = engine::MultiplyColor(color, {1, 1, 1, 1});
  UiPainter& painter = p;
  painter.DrawTree(*image_);
}

void GLoader::Tick(float /*dt*/) {}

void GLoader::OnStageChanged(bool nowOnStage) {
  GObject::OnStageChanged(nowOnStage);
  if (component_) component_->OnStageChanged(nowOnStage);
}

void GLoader::Dispose() {
  if (isDisposed()) return;
  // Listeners run by the base Dispose may release the last other owner, and component_ is still
  // needed afterwards.
  auto keep = shared_from_this();
  GObject::Dispose();
  if (component_) {
    component_->Dispose();
    component_.reset();
  }
}

void GLoader::Setup(const nlohmann::json& item, const std::string& where) {
  GObject::Setup(item, where);
  Reader r(item, where);
  const std::string f = r.String("fill", "scale");
  if (f == "none")
    fill = FillType::None;
  else if (f == "scale")
    fill = FillType::Scale;
  else if (f == "scaleFree")
    fill = FillType::ScaleFree;
  else if (f == "scaleMatchHeight")
    fill = FillType::ScaleMatchHeight;
  else if (f == "scaleMatchWidth")
    fill = FillType::ScaleMatchWidth;
  else if (f == "scaleNoBorder")
    fill = FillType::ScaleNoBorder;
  else
    r.Fail("fill",
           "expected none, scale, scaleFree, scaleMatchHeight, scaleMatchWidth or scaleNoBorder");
  color = r.Color("color", color);
  url_ = r.String("url", "");
  designUrl = url_;
  // Loads last, once size, fill and colour are known.
  Load();
}

}  // namespace ui
