/*
 * Turns asset names into files of the content and sounds folders and returns what they hold, with
 * an empty result for a failure. Load handles one name by type, and LoadAll lists a folder; for
 * tables and templates it hands each relative path back to Load, so listed and single assets go
 * through the same reading code.
 */
#include "framework/load_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content.h"
#include "engine/sounds_dir.h"
#include "ui/ui_package.h"

namespace Master {
namespace {

// Binary mode keeps the bytes as stored, line ends included. An empty file gives an empty string,
// while one that can't be opened gives nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* KindOf(AssetType type) {
  switch (type) {
    case AssetType::TextAsset: return "tables";
    case AssetType::Template: return "templates";
    case AssetType::AudioClip: return "";
  }
  return "";
}

}  // namespace

ui::UIPackage* LoadManager::AddUpkPackage(std::string_view, std::string_view pkgName) {
  if (pkgName.empty()) return nullptr;
  // Looks for a loaded package first, so asking again for the same name doesn't register it twice.
  if (ui::UIPackage* loaded = ui::UIPackage::GetByName(pkgName)) return loaded;
  return ui::UIPackage::AddPackage(std::string(pkgName));
}

std::optional<std::string> LoadManager::LoadJsonMetaText(std::string_view fileName) {
  if (fileName.empty()) return std::nullopt;
  const auto path = engine::Content::Find("tables", fileName);
  if (!path) return std::nullopt;
  return ReadFile(*path);
}

std::string LoadManager::JsonMetaDisplayPath(std::string_view fileName) {
  return engine::Content::DisplayPath("tables", fileName);
}

// The type put in the std::any must match the AssetType exactly, because the typed Load<T> reads
// it back with any_cast and takes a mismatch as a missing asset.
std::any LoadManager::Load(std::string_view fileName, AssetType type) {
  if (fileName.empty()) return {};
  switch (type) {
    case AssetType::TextAsset: {
      auto text = LoadJsonMetaText(fileName);
      if (!text) return {};
      return TextAsset{std::string(fileName), std::move(*text)};
    }
    case AssetType::AudioClip: {
      std::string error;
      const auto path = engine::SoundClipPath(fileName, error);
      if (!path || !std::filesystem::is_regular_file(*path)) return {};
      return AudioClip{std::string(fileName)};
    }
    case AssetType::Template: {
      if (!engine::Content::Exists("templates", fileName)) return {};
      try {
        return TemplateAsset{std::string(fileName), engine::Content::Load("templates", fileName)};
      } catch (const engine::ContentError&) {
        return {};  // a broken file: the content loader has said why
      }
    }
  }
  return {};
}

std::any LoadManager::Load(std::string_view, std::string_view fileName, AssetType type) {
  return Load(fileName, type);
}

// Audio clips come from the folder itself, without its subfolders; the other kinds match at any
// depth below it. The added slash keeps folder "ui" from matching "uix/a".
std::vector<std::any> LoadManager::LoadAll(std::string_view folder, AssetType type) {
  std::vector<std::any> out;
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  if (type == AssetType::AudioClip) {
    std::error_code ec;
    const std::filesystem::path dir = engine::SoundsDir() / folder;
    // The error code makes a folder that can't be opened an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.path().extension() != ".wav") continue;
      out.push_back(AudioClip{(prefix + entry.path().stem().string())});
    }
    return out;
  }
  const std::filesystem::path root = engine::Content::Root() / KindOf(type);
  for (const std::string& name : engine::Content::Names(KindOf(type))) {
    const auto path = engine::Content::Find(KindOf(type), name);
    if (!path) continue;
    // The name Load expects: tables/shop/items.json becomes "shop/items", with forward slashes on
    // every platform so that the prefix test works.
    const std::string rel = std::filesystem::relative(*path, root).replace_extension().generic_string();
    if (!prefix.empty() && rel.rfind(prefix, 0) != 0) continue;
    std::any asset = Load(rel, type);
    if (asset.has_value()) out.push_back(std::move(asset));
  }
  return out;
}

}  // namespace Master
