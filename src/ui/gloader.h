#pragma once
// GLoader: shows what a URL names inside its box: a package component ("ui://Pkg/Comp",
// built and sized to the box), a package image, or a plain sprite of the content by name
// (file icons). Content is fitted by `fill` and placed by the alignments. A URL that names
// nothing leaves the loader empty and logs an error naming the URL. designUrl keeps the
// authored URL for the language layer; `material` names what the content is drawn with
// ("Uipack/Image" for images, "" for components).
#include <memory>
#include <string>

#include "ui/gobject.h"
#include "ui/gtext_field.h"

namespace ui {

class GComponent;
class GImage;

enum class FillType { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

class GLoader : public GObject {
 public:
  static constexpr const char* kImageMaterial = "Uipack/Image";

  std::string url() const { return url_; }
  void SetURL(const std::string& value);
  std::string icon() const override { return url_; }
  void SetIcon(const std::string& value) override { SetURL(value); }
  std::string designUrl;
  std::string material() const;
  FillType fill = FillType::Scale;
  AlignType align = AlignType::Center;
  VertAlignType verticalAlign = VertAlignType::Middle;
  engine::Color color{1, 1, 1, 1};
  // The component content when the URL named one (nullptr otherwise).
  GComponent* component() const;
  GImage* image() const { return image_.get(); }
  GObject* content() const;

  void Draw(UiPainter& painter) override;
  void Setup(const nlohmann::json& item, const std::string& where) override;
  void Dispose() override;
  void Tick(float dt) override;
  void OnStageChanged(bool onStage) override;

 protected:
  void HandleSizeChanged() override { UpdateLayout(); }

 private:
  void Load();
  void UpdateLayout();
  std::string url_;
  std::shared_ptr<GComponent> component_;
  std::shared_ptr<GImage> image_;
  engine::Vec2 contentSize_;
};

}  // namespace ui
