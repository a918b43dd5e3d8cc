/*
 * Loads the package, builds the named component, fits or centres it and adds it to the root,
 * holding a pointer so that it can be disposed with the panel.
 */
#include "ui/ui_panel.h"

#include "engine/log.h"
#include "ui/gcomponent.h"
#include "ui/groot.h"
#include "ui/ui_package.h"

namespace ui {

void UIPanel::Start() {
  if (!UIPackage::AddPackage(packageName)) return;
  ui_ = std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObject(packageName, componentName));
  if (!ui_) {
    engine::Debug::LogError("UIPanel: no component " + componentName + " in " + packageName);
    return;
  }
  GRoot* root = GRoot::inst();
  if (fitScreen) {
    ui_->SetSize(root->width(), root->height());
    ui_->AddRelation(root, RelationType::Size);
  } else {
    ui_->Center();
  }
  ui_->SetSortingOrder(sortingOrder);
  root->AddChild(ui_);
}

void UIPanel::OnDestroy() {
  // Null when Start returned early.
  if (ui_) ui_->Dispose();
  ui_.reset();
}

}  // namespace ui
