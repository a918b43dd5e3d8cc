#pragma once
// STopUILayer: a full-screen layer above everything on the kit's root (sorting order 1000),
// holding named sub-layers (toasts, test buttons) created on first request.
#include <map>
#include <memory>
#include <string>

#include "ui/gcomponent.h"

namespace Master {

class STopUILayer : public ui::GComponent {
 public:
  static inline std::shared_ptr<STopUILayer> s_instance;
  std::map<std::string, std::shared_ptr<ui::GComponent>> _layers;

  // Created and put on the root on first use (again after the root was replaced).
  static STopUILayer* instance();
  static bool HasInstance() { return s_instance && !s_instance->isDisposed(); }
  ui::GComponent* GetLayer(const std::string& layerName);
  ui::GComponent* operator[](const std::string& layerName) { return GetLayer(layerName); }
  ui::GComponent* SetLayerOrder(const std::string& layerName, int32_t order);
};

}  // namespace Master
