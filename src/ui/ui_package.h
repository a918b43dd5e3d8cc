#pragma once
// UIPackage: a package of authored UI, loaded by name from content/ui/<Name>/package.json.
// Its items are components (trees of objects with controllers and transitions), images
// (vector sprites with nine-slice borders) and fonts; each is addressed as
// "ui://<Package>/<Item>" (or by the package's id and the item's id, which are the names
// here). Objects are built from items through UIObjectFactory.
//
// File shape:
//   {"name": "Common", "items": {
//      "新通用提示": {"type": "Label", "size": [600, 80], "children": [...], ...},
//      "bg": {"type": "image", "sprite": "ui_panel", "scale9Grid": [20, 20, 20, 20]}}}
// A child entry: {"type": "graph"|"image"|"text"|"richtext"|"input"|"loader"|"list"|
//   "component"|"group"|"movieclip", "name", "xy", "size", ... , "src": "ui://..."
//   (for components made from another item)}.
//
// Failures are reported, never thrown at callers: a missing package, item or broken entry
// logs an error naming the file and the item, and creation answers nullptr.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/gobject.h"

namespace ui {

class UIPackage;

enum class PackageItemType { Component, Image, Font, Misc };

struct PackageItem {
  UIPackage* owner = nullptr;
  std::string id;  // the item's name
  std::string name;
  PackageItemType type = PackageItemType::Component;
  // The component's object type ("Component", "Button", "Label", "ProgressBar", "Slider",
  // "ComboBox", "List", "Tree") or "image"/"font".
  std::string objectType;
  nlohmann::json data;
  std::string file;  // for errors
  std::string url() const;
};

class UIPackage {
 public:
  // ---- the loaded packages ----
  // Loads (once) and answers the package; nullptr with an error logged when it cannot.
  static UIPackage* AddPackage(const std::string& name);
  static UIPackage* GetByName(std::string_view name);
  static UIPackage* GetById(std::string_view id) { return GetByName(id); }
  static void RemovePackage(std::string_view name);
  static void RemoveAllPackages();
  static std::vector<std::string> LoadedNames();

  // ---- addresses ----
  // "ui://Pkg/Item" -> the item; nullptr (logged when `report`) for a broken or unknown one.
  static std::shared_ptr<PackageItem> GetItemByURL(std::string_view url, bool report = true);
  static std::string GetItemURL(std::string_view pkgName, std::string_view resName);
  // Splits "ui://Pkg/Item"; false for anything else.
  static bool ParseURL(std::string_view url, std::string& pkg, std::string& item);
  static std::string NormalizeURL(std::string_view url) { return std::string(url); }

  // ---- objects ----
  static GObjectPtr CreateObject(std::string_view pkgName, std::string_view resName);
  static GObjectPtr CreateObjectFromURL(std::string_view url);

  // ---- one package ----
  const std::string& name() const { return name_; }
  const std::string& id() const { return name_; }
  const std::string& file() const { return file_; }
  std::shared_ptr<PackageItem> GetItem(std::string_view itemName) const;
  std::shared_ptr<PackageItem> GetItemByName(std::string_view itemName) const {
    return GetItem(itemName);
  }
  std::vector<std::string> ItemNames() const;
  GObjectPtr CreateObject(std::string_view resName);

  // Parses a package file; throws engine::ContentError naming the file and the item.
  static std::unique_ptr<UIPackage> Parse(const nlohmann::json& j, const std::string& file);

 private:
  std::string name_;
  std::string file_;
  std::map<std::string, std::shared_ptr<PackageItem>, std::less<>> items_;
};

}  // namespace ui
