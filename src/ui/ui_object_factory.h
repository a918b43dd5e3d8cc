#pragma once
// UIObjectFactory: makes kit objects by authored type name and lets a package item be made
// as a class of the game's own (SetPackageItemExtension: "ui://Common/新通用提示" as the
// framework's tip label). Building from an item fills the object in from the item's data.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ui/gobject.h"

namespace ui {

struct PackageItem;
class GComponent;

class UIObjectFactory {
 public:
  using Creator = std::function<GObjectPtr()>;

  static void SetPackageItemExtension(const std::string& url, Creator creator);
  static void RemovePackageItemExtension(const std::string& url);
  // An empty object of a type name ("graph", "text", "Button", ...); nullptr when unknown.
  static GObjectPtr NewObject(std::string_view typeName);
  // An object built from a package item (its extension class when one is set).
  static GObjectPtr NewObject(const std::shared_ptr<PackageItem>& item,
                              Creator userClass = nullptr);
  // Fills a component from a component item's data: size, children, controllers,
  // transitions. Entries that are broken are logged (file and item named) and skipped.
  static void ConstructComponent(GComponent& com, const PackageItem& item);
  // Builds one child entry of an item.
  static GObjectPtr BuildChild(const nlohmann::json& entry, const PackageItem& item);
};

}  // namespace ui
