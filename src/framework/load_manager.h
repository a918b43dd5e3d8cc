#pragma once
// LoadManager: the framework's access to the game's built-in resources (the content folder).
// Text assets are the tables under content/tables/ (name without ".json", or a path below
// it), audio clips the sounds of the sounds folder, templates the object trees under
// content/templates/. A bundle name argument is accepted and ignored: everything is built
// in. A missing asset gives nothing. Main thread only.
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {
class UIPackage;
}

namespace Master {

// A text file shipped with the game.
struct TextAsset {
  std::string name;
  std::string text;
};

// A sound of the sounds folder, by clip name (what audio sources play).
struct AudioClip {
  std::string name;
};

// A template's JSON tree.
struct TemplateAsset {
  std::string name;
  nlohmann::json tree;
};

enum class AssetType { TextAsset, AudioClip, Template };

class LoadManager {
 public:
  LoadManager() = delete;

  // The loaded UI package of that name, or the package registered now with the UI kit
  // (from content/ui/<name>/, the kit's own package folder); nullptr when there is none.
  static ui::UIPackage* AddUpkPackage(std::string_view pkgName) { return AddUpkPackage(pkgName, pkgName); }
  static ui::UIPackage* AddUpkPackage(std::string_view abName, std::string_view pkgName);

  // One asset as TextAsset, AudioClip or TemplateAsset in a std::any; empty when missing.
  static std::any Load(std::string_view fileName, AssetType type);
  static std::any Load(std::string_view abName, std::string_view fileName, AssetType type);
  template <class T>
  static std::optional<T> Load(std::string_view fileName);
  template <class T>
  static std::optional<T> Load(std::string_view /*abName*/, std::string_view fileName) {
    return Load<T>(fileName);
  }
  // Every asset of the type below the folder (a path of the kind's folder; "" for all).
  static std::vector<std::any> LoadAll(std::string_view folder, AssetType type);
  static std::vector<std::any> LoadAll(std::string_view abName, std::string_view folder,
                                       AssetType type);
  template <class T>
  static std::vector<T> LoadAll(std::string_view folder);

  // The text of the table asset, or nullopt.
  static std::optional<std::string> LoadJsonMetaText(std::string_view fileName);
  // Where a table lives, for error lines ("tables/language_config.json").
  static std::string JsonMetaDisplayPath(std::string_view fileName);
};

template <class T>
constexpr AssetType AssetTypeOf() {
  if constexpr (std::is_same_v<T, TextAsset>) return AssetType::TextAsset;
  else if constexpr (std::is_same_v<T, AudioClip>) return AssetType::AudioClip;
  else {
    static_assert(std::is_same_v<T, TemplateAsset>, "LoadManager loads TextAsset, AudioClip, TemplateAsset");
    return AssetType::Template;
  }
}

template <class T>
std::optional<T> LoadManager::Load(std::string_view fileName) {
  std::any asset = Load(fileName, AssetTypeOf<T>());
  if (T* typed = std::any_cast<T>(&asset)) return std::move(*typed);
  return std::nullopt;
}

template <class T>
std::vector<T> LoadManager::LoadAll(std::string_view folder) {
  std::vector<T> out;
  for (std::any& asset : LoadAll(folder, AssetTypeOf<T>()))
    if (T* typed = std::any_cast<T>(&asset)) out.push_back(std::move(*typed));
  return out;
}

}  // namespace Master
