/*
 * Provides one shared overlay on the UI root and named child layers inside it. instance() creates
 * the overlay on demand, and GetLayer does the same for each name, with _layers remembering what
 * exists.
 */
#include "framework/s_top_ui_layer.h"

#include "ui/groot.h"
#include "ui/ui_stage.h"

namespace Master {

STopUILayer* STopUILayer::instance() {
  ui::UIStage::Ensure();
  ui::GRoot* root = ui::GRoot::inst();
  // A disposed overlay, or one attached to a different root, is replaced by a new one; its named
  // layers are not carried over.
  if (!s_instance || s_instance->isDisposed() || s_instance->root() != root) {
    s_instance = std::make_shared<STopUILayer>();
    s_instance->SetSize(root->width(), root->height());
    s_instance->AddRelation(root, ui::RelationType::Size);
    root->AddChild(s_instance);
    s_instance->name = "UITopLayer";
    s_instance->gameObjectName = "UITopLayer";
    s_instance->SetSortingOrder(1000);
    s_instance->fairyBatching = false;
    s_instance->opaque = false;
  }
  return s_instance.get();
}

ui::GComponent* STopUILayer::GetLayer(const std::string& layerName) {
  // A disposed layer counts as missing: a new one is built and takes over its map entry.
  if (auto it = _layers.find(layerName); it != _layers.end() && !it->second->isDisposed())
    return it->second.get();
  auto layer = std::make_shared<ui::GComponent>();
  layer->SetSize(width(), height());
  layer->AddRelation(this, ui::RelationType::Size);
  layer->name = layerName;
  layer->gameObjectName = layerName;
  layer->fairyBatching = false;
  layer->opaque = false;
  AddChild(layer);
  _layers[layerName] = layer;
  return layer.get();
}

ui::GComponent* STopUILayer::SetLayerOrder(const std::string& layerName, int32_t order) {
  ui::GComponent* l = GetLayer(layerName);
  l->SetSortingOrder(order);
  return l;
}

}  // namespace Master
