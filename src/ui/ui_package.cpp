#include "ui/ui_package.h"

#include <fstream>
#include <sstream>

#include "engine/content.h"
#include "engine/json_read.h"
#include "engine/log.h"
#include "ui/ui_object_factory.h"

namespace ui {
namespace {

// The map owns the packages through unique_ptr, so a UIPackage* stays valid while other packages
// come and go. std::less<> allows lookups by string_view without building a string.
std::map<std::string, std::unique_ptr<UIPackage>, std::less<>>& Packages() {
  static std::map<std::string, std::unique_ptr<UIPackage>, std::less<>> p;
  return p;
}

PackageItemType TypeOf(const std::string& t) {
  if (t == "image") return PackageItemType::Image;
  if (t == "font") return PackageItemType::Font;
  if (t == "misc") return PackageItemType::Misc;
  // Everything else counts as a component, "text" and "Button" as well as misspelled names; Parse
  // sorts out the latter.
  return PackageItemType::Component;
}

}  // namespace

// Has the same form as GetItemURL, and the factory looks up extension classes by it, so the two
// must change together. An item without an owner has no address.
std::string PackageItem::url() const {
  return owner ? "ui://" + owner->name() + "/" + id : std::string();
}

std::unique_ptr<UIPackage> UIPackage::Parse(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw engine::ContentError(file, "", "a package must be a JSON object");
  auto pkg = std::make_unique<UIPackage>();
  pkg->file_ = file;
  if (!j.contains("name") || !j["name"].is_string())
    throw engine::ContentError(file, "name", "a package needs its \"name\"");
  pkg->name_ = j["name"].get<std::string>();
  if (!j.contains("items") || !j["items"].is_object())
    throw engine::ContentError(file, "items", "a package needs an \"items\" object");
  // One bad item throws and so rejects the whole package, not just that item.
  for (auto& [id, data] : j["items"].items()) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string())
      throw engine::ContentError(file, "items." + id + ".type", "every item needs a \"type\"");
    auto item = std::make_shared<PackageItem>();
    // A plain pointer back to the package, valid only as long as the package is registered.
    item->owner = pkg.get();
    item->id = id;
    item->name = id;
    item->objectType = data["type"].get<std::string>();
    item->type = TypeOf(item->objectType);
    // Makes an object and discards it, just to learn whether the factory knows the type. A
    // misspelled "Buton" is thus caught on loading and not on first use.
    if (item->type == PackageItemType::Component && !UIObjectFactory::NewObject(item->objectType))
      throw engine::ContentError(file, "items." + id + ".type",
                                 "unknown item type \"" + item->objectType + "\"");
    item->data = data;
    item->file = file;
    pkg->items_.emplace(id, std::move(item));
  }
  return pkg;
}

UIPackage* UIPackage::AddPackage(const std::string& name) {
  // A loaded package is returned as it is, without reading the file again; it takes RemovePackage
  // first to pick up a changed file.
  if (auto it = Packages().find(name); it != Packages().end()) return it->second.get();
  const std::filesystem::path path = engine::Content::Root() / "ui" / name / "package.json";
  const std::string display = "ui/" + name + "/package.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogError("UIPackage: no package \"" + name + "\" (" + display + " is missing)");
    return nullptr;
  }
  // Read like every other content file: one reader, with its nesting cap and a message that
  // names the field where the text went wrong.
  std::stringstream text;
  text << in.rdbuf();
  engine::JsonReadFailure failure;
  std::optional<nlohmann::json> j = engine::ReadJson(text.str(), failure);
  if (!j) {
    engine::Debug::LogError("UIPackage: " + display + ": not JSON: " +
                            (failure.field.empty() ? "" : failure.field + ": ") + failure.message);
    return nullptr;
  }
  try {
    auto pkg = Parse(*j, display);
    // Addresses are built from the name in the file but looked up by the name in the registry, so
    // the two must be equal or the package's own references would not resolve.
    if (pkg->name_ != name)
      throw engine::ContentError(
          display, "name",
          "the package is named \"" + pkg->name_ + "\", expected \"" + name + "\"");
    // Taken before the move, which leaves pkg empty.
    UIPackage* raw = pkg.get();
    Packages().emplace(name, std::move(pkg));
    return raw;
  } catch (const nlohmann::json::exception& e) {
    engine::Debug::LogError("UIPackage: " + display + ": " + e.what());
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string("UIPackage: ") + e.what());
  }
  // Nothing was registered on this path, so a later AddPackage tries the file again.
  return nullptr;
}

UIPackage* UIPackage::GetByName(std::string_view name) {
  auto it = Packages().find(name);
  return it == Packages().end() ? nullptr : it->second.get();
}

void UIPackage::RemovePackage(std::string_view name) {
  // Destroys the package, which ends the pointers given out by AddPackage and GetByName and the
  // owner pointer in its items.
  if (auto it = Packages().find(name); it != Packages().end()) Packages().erase(it);
}

void UIPackage::RemoveAllPackages() {
  Packages().clear();
}

std::vector<std::string> UIPackage::LoadedNames() {
  std::vector<std::string> out;
  for (auto& [n, p] : Packages()) out.push_back(n);
  return out;
}

bool UIPackage::ParseURL(std::string_view url, std::string& pkg, std::string& item) {
  constexpr std::string_view kScheme = "ui://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  url.remove_prefix(kScheme.size());
  const size_t slash = url.find('/');
  // Refuses an address with no slash, an empty package name or an empty item name.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size()) return false;
  pkg = std::string(url.substr(0, slash));
  item = std::string(url.substr(slash + 1));
  return item.find('/') == std::string::npos;
}

std::string UIPackage::GetItemURL(std::string_view pkgName, std::string_view resName) {
  return "ui://" + std::string(pkgName) + "/" + std::string(resName);
}

// Fails in three ways: a malformed address, a package that is not loaded, or an unknown item. Each
// returns nullptr, and report decides only whether it is logged, for callers such as BuildChild
// that raise their own error.
std::shared_ptr<PackageItem> UIPackage::GetItemByURL(std::string_view url, bool report) {
  std::string pkg, item;
  if (!ParseURL(url, pkg, item)) {
    if (report)
      engine::Debug::LogError("UIPackage: not a ui:// address: \"" + std::string(url) + "\"");
    return nullptr;
  }
  UIPackage* p = GetByName(pkg);
  if (!p) {
    if (report)
      engine::Debug::LogError("UIPackage: the package \"" + pkg + "\" of " + std::string(url) +
                              " is not loaded");
    return nullptr;
  }
  auto it = p->GetItem(item);
  if (!it && report)
    engine::Debug::LogError("UIPackage: " + p->file() + ": no item \"" + item + "\" (" +
                            std::string(url) + ")");
  return it;
}

std::shared_ptr<PackageItem> UIPackage::GetItem(std::string_view itemName) const {
  auto it = items_.find(itemName);
  return it == items_.end() ? nullptr : it->second;
}

std::vector<std::string> UIPackage::ItemNames() const {
  std::vector<std::string> out;
  for (auto& [n, i] : items_) out.push_back(n);
  return out;
}

GObjectPtr UIPackage::CreateObject(std::string_view resName) {
  auto item = GetItem(resName);
  if (!item) {
    engine::Debug::LogError("UIPackage: " + file_ + ": no item \"" + std::string(resName) + "\"");
    return nullptr;
  }
  return UIObjectFactory::NewObject(item);
}

GObjectPtr UIPackage::CreateObject(std::string_view pkgName, std::string_view resName) {
  UIPackage* p = GetByName(pkgName);
  if (!p) {
    engine::Debug::LogError("UIPackage: the package \"" + std::string(pkgName) +
                            "\" is not loaded (creating " + std::string(resName) + ")");
    return nullptr;
  }
  return p->CreateObject(resName);
}

GObjectPtr UIPackage::CreateObjectFromURL(std::string_view url) {
  auto item = GetItemByURL(url);
  // Nothing is logged here because GetItemByURL is the one that knows which step failed.
  if (!item) return nullptr;
  return UIObjectFactory::NewObject(item);
}

}  // namespace ui
