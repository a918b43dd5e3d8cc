#pragma once
// UIPanel: puts a package component on the kit's root from a scene: the component
// `componentName` of the package `packageName`, full screen or centred, removed again when
// the panel object goes.
#include <memory>
#include <string>

#include "engine/reflect.h"

namespace ui {

class GComponent;

class UIPanel : public engine::Component {
  BW_COMPONENT(UIPanel, ::engine::Component)
 public:
  std::string packageName;
  std::string componentName;
  bool fitScreen = true;
  int32_t sortingOrder = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("packageName", &UIPanel::packageName);
    b.Field("componentName", &UIPanel::componentName);
    b.Field("fitScreen", &UIPanel::fitScreen);
    b.Field("sortingOrder", &UIPanel::sortingOrder);
  }

  GComponent* ui() const { return ui_.get(); }
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<GComponent> ui_;
};

}  // namespace ui
